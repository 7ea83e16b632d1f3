#pragma once
#include <cstdint>

// An achievement counts while Doing; Skip and Complete (claimed) are final. There is no state 0.
enum class AchievementState : int32_t { Doing = 1, Skip = 2, Complete = 3 };
