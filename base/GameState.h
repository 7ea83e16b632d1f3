#pragma once
#include <cstdint>

enum class GameState : int32_t { None = 0, Loading = 1, Main = 2 };

// Member name, or the number when the value has none.
const char* GameStateName(GameState state);
// Number of members: one window group per state.
inline constexpr int kGameStateCount = 3;
