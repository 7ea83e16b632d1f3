/*
 * Converts a boxed number to the type a handler asks for, trying each arithmetic type in turn. A
 * value that is none of them is logged and read as zero.
 */
#include "base/Box.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/log/Log.h"

namespace {
// any_cast matches the exact type only, so Numeric has to name each type it accepts.
template <class T>
bool Read(const std::any& a, double& out) {
  if (const T* p = std::any_cast<T>(&a)) {
    out = static_cast<double>(*p);
    return true;
  }
  return false;
}
bool Numeric(const std::any& a, double& out) {
  return Read<double>(a, out) || Read<float>(a, out) || Read<int32_t>(a, out) || Read<int64_t>(a, out) ||
         Read<uint32_t>(a, out) || Read<uint64_t>(a, out) || Read<int16_t>(a, out) || Read<bool>(a, out) ||
         Read<long long>(a, out) || Read<unsigned long long>(a, out);
}
}  // namespace

double Box::ToDouble() const {
  double d = 0.0;
  if (!Numeric(value_, d)) ReportBadCast(typeid(double));
  return d;
}

int32_t Box::ToInt() const {
  if (const int32_t* p = std::any_cast<int32_t>(&value_)) return *p;
  double d = ToDouble();
  // Casting a double outside the int range is undefined, so such values, and NaN, give 0.
  if (!(d > -2147483649.0 && d < 2147483648.0)) return 0;
  return static_cast<int32_t>(d);
}

int64_t Box::ToLong() const {
  // Read directly, because a double cannot hold every integer above 2^53.
  if (const int64_t* p = std::any_cast<int64_t>(&value_)) return *p;
  double d = ToDouble();
  if (!(d > -9.2e18 && d < 9.2e18)) return 0;
  return static_cast<int64_t>(d);
}

bool Box::ToBool() const {
  if (const bool* p = std::any_cast<bool>(&value_)) return *p;
  return ToDouble() != 0.0;
}

void Box::ReportBadCast(const std::type_info& wanted) const {
  eng::Log::Error("Bus argument of type " + eng::SimpleTypeName(value_.type()) + " read as " +
                  eng::SimpleTypeName(wanted));
}
