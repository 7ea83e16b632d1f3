#pragma once
// The two kinds of shop item.
#include <cstdint>

enum class ShopType : int32_t { TimeWarp = 0, Boost = 1 };
