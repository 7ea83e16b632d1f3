/*
 * Keeps the chosen amount as a small integer in the local save, and checks, steps and labels it
 * without a cached copy.
 */
#include "battle/BuyMode.h"

#include "base/Lang.h"
#include "base/LocalSave.h"

BuyModeType BuyMode::Current() {
  // A stored number outside 0 to 2, say 7, reads as One.
  int v = LocalSave::GetInt(BUY_MODE, 0);
  return v >= 0 && v <= 2 ? static_cast<BuyModeType>(v) : BuyModeType::One;
}

void BuyMode::Set(BuyModeType mode) { LocalSave::SetInt(BUY_MODE, static_cast<int>(mode)); }

BuyModeType BuyMode::Next(BuyModeType mode) {
  switch (mode) {
    case BuyModeType::One: return BuyModeType::Ten;
    case BuyModeType::Ten: return BuyModeType::Max;
    case BuyModeType::Max: break;
  }
  return BuyModeType::One;
}

std::string BuyMode::Label(BuyModeType mode) {
  switch (mode) {
    case BuyModeType::One: return Lang::Get("buy.x1");
    case BuyModeType::Ten: return Lang::Get("buy.x10");
    case BuyModeType::Max: break;
  }
  return Lang::Get("buy.max");
}
