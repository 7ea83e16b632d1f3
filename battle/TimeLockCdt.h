#pragma once
#include <cstdint>

#include "engine/text/EnumText.h"

// Stage of a floor's building permit.
enum class TimeLockCdt : int32_t {
  None = 0,     // no permit needed any more
  Money = 1,    // the permit must be bought
  Diamond = 2,  // permit bought, countdown running
};
inline constexpr eng::EnumName<TimeLockCdt> kTimeLockCdtNames[] = {
    {TimeLockCdt::None, "None"}, {TimeLockCdt::Money, "Money"}, {TimeLockCdt::Diamond, "Diamond"}};
constexpr std::span<const eng::EnumName<TimeLockCdt>> EnumNames(TimeLockCdt) { return kTimeLockCdtNames; }
