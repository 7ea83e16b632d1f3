#pragma once
// The two spendable currencies; names the currency of a ShowFlyCoin broadcast.
#include <cstdint>
#include <string>

enum class CurrencyType : int32_t {
  Money = 0,
  Diamond = 1,
};

// Member name, or the number for a value without one.
inline std::string EnumName(CurrencyType type) {
  switch (type) {
    case CurrencyType::Money: return "Money";
    case CurrencyType::Diamond: return "Diamond";
  }
  return std::to_string(static_cast<int32_t>(type));
}
