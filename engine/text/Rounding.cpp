#include "engine/text/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr double kScaledLimit = 1e16;  // beyond this a double has no fraction worth rounding

template <class I, class F>
I Saturate(F v) {
  if (std::isnan(v)) return 0;
  // The bounds are powers of two, exact in float and double.
  constexpr F lo = static_cast<F>(std::numeric_limits<I>::min());
  constexpr F hiExclusive = -lo;
  if (v <= lo) return std::numeric_limits<I>::min();
  if (v >= hiExclusive) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}

}  // namespace

double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  const double a = std::fabs(v);
  const double f = std::floor(a);
  const double frac = a - f;  // exact: f and a are within a factor of two (or f is 0)
  double r = f;
  if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) r = f + 1.0;
  return std::copysign(r, v);
}

float RoundHalfEven(float v) { return static_cast<float>(RoundHalfEven(static_cast<double>(v))); }

double RoundHalfEven(double v, int digits) {
  if (std::fabs(v) >= kScaledLimit) return v;
  const double p = kPow10[std::clamp(digits, 0, 15)];
  return RoundHalfEven(v * p) / p;
}

double RoundAwayFromZero(double v, int digits) {
  if (!std::isfinite(v) || std::fabs(v) >= kScaledLimit) return v;
  const double p = kPow10[std::clamp(digits, 0, 15)];
  double whole = 0;
  const double frac = std::modf(v * p, &whole);
  if (std::fabs(frac) >= 0.5) whole += frac < 0 ? -1.0 : 1.0;
  return whole / p;
}

int32_t TruncToInt(double v) { return Saturate<int32_t>(v); }
int32_t TruncToInt(float v) { return Saturate<int32_t>(v); }
int64_t TruncToInt64(double v) { return Saturate<int64_t>(v); }
int64_t TruncToInt64(float v) { return Saturate<int64_t>(v); }

}  // namespace eng
