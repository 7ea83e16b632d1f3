/*
 * Defines the reward kinds and ties each to its text name for the engine's enum text support.
 */
#pragma once
// What a flying pick-up offers, and which boost a timer row shows.
#include <cstdint>

#include "engine/text/EnumText.h"

// The numbers are written out, so reordering the entries leaves them unchanged. A new kind also
// needs a row in the table below.
enum class FlyRewardType : int32_t { Coin = 0, AutoCollect = 1, Boost = 2, DoubleIncome = 3, Spin = 4 };
inline constexpr eng::EnumName<FlyRewardType> kFlyRewardTypeNames[] = {{FlyRewardType::Coin, "Coin"},
                                                                       {FlyRewardType::AutoCollect, "AutoCollect"},
                                                                       {FlyRewardType::Boost, "Boost"},
                                                                       {FlyRewardType::DoubleIncome, "DoubleIncome"},
                                                                       {FlyRewardType::Spin, "Spin"}};
// Only the argument's type matters: it selects this overload.
constexpr std::span<const eng::EnumName<FlyRewardType>> EnumNames(FlyRewardType) { return kFlyRewardTypeNames; }
