#pragma once
#include <cstdint>

// Lock state of a floor controller.
enum class LockCdt : int32_t {
  None = 0,          // above the next unlockable floor of the current world
  Lock = 1,          // the next floor to unlock: lock panel, enemies, no turrets
  UnLock = 2,        // unlocked, current world: turrets, panel, battle
  UnShowUnLock = 3,  // unlocked, another world: hidden, counts for income
  UnShowLock = 4,    // locked, another world
};
