#pragma once
#include <cstdint>

// Where a mission table row stands: not handed out yet, in a slot, or paid (never handed out again).
enum class MissionState : int32_t { Idle = 0, Doing = 1, Complete = 2 };
