#pragma once
#include <cstdint>

#include "engine/text/EnumText.h"

// Lock state of a floor controller.
enum class LockCdt : int32_t {
  None = 0,          // above the next unlockable floor of the current world
  Lock = 1,          // the next floor to unlock: lock panel, enemies, no turrets
  UnLock = 2,        // unlocked, current world: turrets, panel, battle
  UnShowUnLock = 3,  // unlocked, another world: hidden, counts for income
  UnShowLock = 4,    // locked, another world
};
inline constexpr eng::EnumName<LockCdt> kLockCdtNames[] = {{LockCdt::None, "None"},
                                                           {LockCdt::Lock, "Lock"},
                                                           {LockCdt::UnLock, "UnLock"},
                                                           {LockCdt::UnShowUnLock, "UnShowUnLock"},
                                                           {LockCdt::UnShowLock, "UnShowLock"}};
constexpr std::span<const eng::EnumName<LockCdt>> EnumNames(LockCdt) { return kLockCdtNames; }
