#pragma once
#include <cstdint>
#include <string>

#include "engine/text/EnumText.h"

enum class GameState : int32_t { None = 0, Loading = 1, Main = 2 };
inline constexpr eng::EnumName<GameState> kGameStateNames[] = {
    {GameState::None, "None"}, {GameState::Loading, "Loading"}, {GameState::Main, "Main"}};
constexpr std::span<const eng::EnumName<GameState>> EnumNames(GameState) { return kGameStateNames; }

// Member name, or the number when the value has none.
std::string GameStateName(GameState state);
// Number of members: one window group per state.
inline constexpr int kGameStateCount = 3;
