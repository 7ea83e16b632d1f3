#pragma once
#include <cstdint>

#include "engine/text/EnumText.h"

// Where a mission table row stands: not handed out yet, in a slot, or paid (never handed out again).
enum class MissionState : int32_t { Idle = 0, Doing = 1, Complete = 2 };
inline constexpr eng::EnumName<MissionState> kMissionStateNames[] = {
    {MissionState::Idle, "Idle"}, {MissionState::Doing, "Doing"}, {MissionState::Complete, "Complete"}};
constexpr std::span<const eng::EnumName<MissionState>> EnumNames(MissionState) { return kMissionStateNames; }
