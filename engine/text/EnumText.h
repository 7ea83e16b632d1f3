#pragma once
// Enumeration names as text. An enumeration opts in by declaring, next to itself, a function that
// argument-dependent lookup finds:
//
//   enum class LockCdt { None = 0, Lock = 1, UnLock = 2 };
//   inline constexpr eng::EnumName<LockCdt> kLockCdtNames[] = {
//       {LockCdt::None, "None"}, {LockCdt::Lock, "Lock"}, {LockCdt::UnLock, "UnLock"}};
//   constexpr std::span<const eng::EnumName<LockCdt>> EnumNames(LockCdt) { return kLockCdtNames; }
//
// Then eng::ToText(LockCdt::Lock) is "Lock", eng::Format("{0}", LockCdt::Lock) is "Lock", and
// eng::TryParseEnum("lock", out) reads it back. A value with no name prints as its number.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

template <class E>
struct EnumName {
  E value;
  std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { EnumNames(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

namespace text_detail {
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string_view TrimWhite(std::string_view s);
bool ParseEnumNumber(std::string_view s, bool isSigned, int bytes, int64_t& out);
std::string SignedToText(int64_t v);
std::string UnsignedToText(uint64_t v);
}  // namespace text_detail

// The member name of v, or its number when the table has no entry for it (the first entry wins
// when two names share a value).
template <class E>
std::string EnumToText(E v, std::span<const EnumName<E>> names) {
  for (const auto& entry : names)
    if (entry.value == v) return std::string(entry.name);
  using U = std::underlying_type_t<E>;
  if constexpr (std::is_signed_v<U>)
    return text_detail::SignedToText(static_cast<int64_t>(static_cast<U>(v)));
  else
    return text_detail::UnsignedToText(static_cast<uint64_t>(static_cast<U>(v)));
}

template <NamedEnum E>
std::string EnumToText(E v) {
  return EnumToText<E>(v, EnumNames(v));
}

// Reads an enumeration value ignoring letter case: a member name, a number (any number that fits
// the underlying type, named or not), or a comma-separated list of names whose values are OR-ed
// together (flag sets). Surrounding white space is ignored. On failure `out` is left unchanged.
template <class E>
bool TryParseEnum(std::string_view text, std::span<const EnumName<E>> names, E& out) {
  using U = std::underlying_type_t<E>;
  std::string_view s = text_detail::TrimWhite(text);
  if (s.empty()) return false;
  if ((s[0] >= '0' && s[0] <= '9') || s[0] == '-' || s[0] == '+') {
    int64_t n = 0;
    if (!text_detail::ParseEnumNumber(s, std::is_signed_v<U>, static_cast<int>(sizeof(U)), n)) return false;
    out = static_cast<E>(static_cast<U>(n));
    return true;
  }
  U combined = 0;
  while (true) {
    size_t comma = s.find(',');
    std::string_view part = text_detail::TrimWhite(s.substr(0, comma));
    bool found = false;
    for (const auto& entry : names) {
      if (text_detail::EqualsIgnoreCase(entry.name, part)) {
        combined = static_cast<U>(combined | static_cast<U>(entry.value));
        found = true;
        break;
      }
    }
    if (!found) return false;
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  out = static_cast<E>(combined);
  return true;
}

template <NamedEnum E>
bool TryParseEnum(std::string_view text, E& out) {
  return TryParseEnum<E>(text, EnumNames(E{}), out);
}

}  // namespace eng
