#pragma once
// What a flying pick-up offers, and which boost a timer row shows.
#include <cstdint>

enum class FlyRewardType : int32_t { Coin = 0, AutoCollect = 1, Boost = 2, DoubleIncome = 3, Spin = 4 };
