#pragma once
// One untyped bus argument: a value boxed with its exact type. Handlers read a position with the
// documented type (As<T>), or convert numbers the lenient way (ToDouble/ToInt/ToLong/ToBool).
#include <any>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

class Box {
 public:
  Box() = default;
  template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, Box>>>
  Box(T&& v) : value_(std::forward<T>(v)) {}

  template <class T>
  bool Is() const {
    return value_.type() == typeid(T);
  }
  // The value as exactly T; a wrong type is a programming error: it logs and returns T{}.
  template <class T>
  T As() const {
    if (const T* p = std::any_cast<T>(&value_)) return *p;
    ReportBadCast(typeid(T));
    return T{};
  }
  template <class T>
  const T* Ptr() const {
    return std::any_cast<T>(&value_);
  }
  bool HasValue() const { return value_.has_value(); }
  const std::type_info& Type() const { return value_.type(); }

  // Numeric conversions across the boxed arithmetic types (and enums boxed as themselves are read
  // with As<Enum>()).
  double ToDouble() const;
  float ToFloat() const { return static_cast<float>(ToDouble()); }
  int32_t ToInt() const;
  int64_t ToLong() const;
  bool ToBool() const;

 private:
  void ReportBadCast(const std::type_info& wanted) const;
  std::any value_;
};

using Objs = std::vector<Box>;
