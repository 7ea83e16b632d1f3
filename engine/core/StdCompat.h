#pragma once
// The standard library pieces the engine uses that not every library it is built against has:
// coroutines (<coroutine> or the older <experimental/coroutine>), floating-point to_chars and
// from_chars, and bit_cast. Where the library has them these are the standard ones; elsewhere
// (the browser build's libc++) the fallbacks below give the same results. Integer to_chars and
// from_chars are everywhere and stay std::.
#include <charconv>
#include <cstring>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#define FG_STD_COROUTINE_NS std
#else
#include <experimental/coroutine>
#define FG_STD_COROUTINE_NS std::experimental
#endif

namespace eng {

template <class P = void>
using coroutine_handle = FG_STD_COROUTINE_NS::coroutine_handle<P>;
using suspend_always = FG_STD_COROUTINE_NS::suspend_always;
using suspend_never = FG_STD_COROUTINE_NS::suspend_never;

template <class To, class From>
To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

namespace compat_detail {
// printf/strtod based equivalents, compiled everywhere so that tests hold them to the standard ones.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt, int precision);
// Accepts exactly what std::from_chars does for chars_format::general: no leading space, no '+',
// no hexadecimal; "inf", "infinity" and "nan" in any case. Out of range leaves value untouched.
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace compat_detail

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt, int precision) {
  return std::to_chars(first, last, value, fmt, precision);
}
inline std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format fmt, int precision) {
  return std::to_chars(first, last, value, fmt, precision);
}
template <class F>
std::from_chars_result FromChars(const char* first, const char* last, F& value) {
  static_assert(std::is_floating_point_v<F>);
  return std::from_chars(first, last, value, std::chars_format::general);
}
#else
// A float widens to double exactly, so its digits at a fixed precision are the same.
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt, int precision) {
  return compat_detail::ToChars(first, last, value, fmt, precision);
}
template <class F>
std::from_chars_result FromChars(const char* first, const char* last, F& value) {
  static_assert(std::is_floating_point_v<F>);
  return compat_detail::FromChars(first, last, value);
}
#endif

}  // namespace eng
