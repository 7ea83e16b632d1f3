#pragma once
#include <cstdint>

// Stage of a floor's building permit.
enum class TimeLockCdt : int32_t {
  None = 0,     // no permit needed any more
  Money = 1,    // the permit must be bought
  Diamond = 2,  // permit bought, countdown running
};
