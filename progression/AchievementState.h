#pragma once
#include <cstdint>

#include "engine/text/EnumText.h"

// An achievement counts while Doing; Skip and Complete (claimed) are final. There is no state 0.
enum class AchievementState : int32_t { Doing = 1, Skip = 2, Complete = 3 };
inline constexpr eng::EnumName<AchievementState> kAchievementStateNames[] = {
    {AchievementState::Doing, "Doing"}, {AchievementState::Skip, "Skip"}, {AchievementState::Complete, "Complete"}};
constexpr std::span<const eng::EnumName<AchievementState>> EnumNames(AchievementState) {
  return kAchievementStateNames;
}
