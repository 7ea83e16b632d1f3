#pragma once
#include <cstdint>

// The three tip groups; the tip panel picks the window to open by it.
enum class TipType : int32_t { Guide = 0, News = 1, Gift = 2 };
