#include "sdk/EventValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string GeneralNumberText(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0) return "0";
  // Round to the significant digits first; the exponent of the rounded value picks the notation.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
  std::string s(buf);
  size_t e = s.find('e');
  int exponent = std::atoi(s.c_str() + e + 1);
  std::string mantissa = s.substr(0, e);
  bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digitsOnly;
  for (char c : mantissa)
    if (c != '.') digitsOnly += c;
  while (digitsOnly.size() > 1 && digitsOnly.back() == '0') digitsOnly.pop_back();

  std::string out = negative ? "-" : "";
  // Fixed-point while the exponent is above -5 and below the digits (0.0001, but 1E-05).
  if (exponent > -5 && exponent < digits) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digitsOnly;
    } else {
      size_t intLen = static_cast<size_t>(exponent) + 1;
      if (digitsOnly.size() <= intLen) {
        out += digitsOnly;
        out.append(intLen - digitsOnly.size(), '0');
      } else {
        out += digitsOnly.substr(0, intLen);
        out += '.';
        out += digitsOnly.substr(intLen);
      }
    }
    return out;
  }
  out += digitsOnly.substr(0, 1);
  if (digitsOnly.size() > 1) {
    out += '.';
    out += digitsOnly.substr(1);
  }
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + exp;
}

std::string EventValue::DefaultText() const {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(float f) const { return GeneralNumberText(f, 7); }
    std::string operator()(double d) const { return GeneralNumberText(d, 15); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, v_);
}

EventParams::EventParams(std::initializer_list<Item> items) {
  for (const auto& it : items) Set(it.first, it.second);
}

void EventParams::Set(std::string key, EventValue value) {
  for (auto& it : items_) {
    if (it.first == key) {
      it.second = std::move(value);
      return;
    }
  }
  items_.emplace_back(std::move(key), std::move(value));
}

const EventValue* EventParams::Find(std::string_view key) const {
  for (const auto& it : items_)
    if (it.first == key) return &it.second;
  return nullptr;
}
