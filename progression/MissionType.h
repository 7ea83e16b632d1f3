#pragma once
#include <cstdint>

// What a mission counts.
enum class MissionType : int32_t { Null = 0, UnLockRoad = 1, Attack = 2, PlayTime = 100, Earn = 200, Spend = 300 };
