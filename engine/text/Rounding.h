#pragma once
// Rounding and conversions with the game's original platform's rules.
#include <cstdint>

namespace eng {

// "Round" with no rule named: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// The sign of a zero result follows the input (-0.4 -> -0).
double RoundHalfEven(double v);
float RoundHalfEven(float v);
// Rounds to `digits` decimal places (clamped to 0..15), halves to even, computed like the
// platform: v * 10^digits rounded, then divided back; |v| >= 1e16 is returned unchanged.
double RoundHalfEven(double v, int digits);

// Rounds to `digits` decimal places (clamped to 0..15), halves away from zero, the same way:
// the scaled value's binary fraction decides, so RoundAwayFromZero(1.005, 2) is 1 because
// 1.005 * 100 is 100.49999999999999. (The format strings round their 15 decimal digits instead:
// "0.00" of 1.005 is "1.01".)
double RoundAwayFromZero(double v, int digits = 0);

// Truncation toward zero, defined for every input: values beyond the range saturate to the
// type's minimum or maximum and NaN gives 0 (what the game's target phones' processors do).
int32_t TruncToInt(double v);
int32_t TruncToInt(float v);
int64_t TruncToInt64(double v);
int64_t TruncToInt64(float v);

// Round-half-even then truncate: the platform's "round to int".
inline int32_t RoundToInt(float v) { return TruncToInt(RoundHalfEven(v)); }
inline int32_t RoundToInt(double v) { return TruncToInt(RoundHalfEven(v)); }

}  // namespace eng
