#pragma once
// How many levels a floor's level-up button buys at a tap: one (the default), ten, or as many as
// the money pays for. One choice for every floor, saved (BUY_MODE) when the player changes it.
#include <string>

enum class BuyModeType { One = 0, Ten = 1, Max = 2 };

class BuyMode {
 public:
  static constexpr const char* BUY_MODE = "BUY_MODE";

  static BuyModeType Current();
  static void Set(BuyModeType mode);
  // One -> Ten -> Max -> One.
  static BuyModeType Next(BuyModeType mode);
  // The toggle's label: "x1", "x10", "MAX".
  static std::string Label(BuyModeType mode);

  // Levels a tap buys for a floor at level lv (top level top), with this much money: One buys 1;
  // Ten buys 10 (fewer only when the top level is nearer); Max buys every level the money pays
  // for, 1 when it pays for none (the button then shows that first level's price).
  template <class PriceOf>
  static int Count(BuyModeType mode, int lv, int top, double money, PriceOf priceOf) {
    const int left = top - lv;
    if (left <= 0) return 0;
    if (mode == BuyModeType::One) return 1;
    if (mode == BuyModeType::Ten) return left < 10 ? left : 10;
    int n = 0;
    double spent = 0.0;
    while (n < left) {
      double p = priceOf(lv + n);
      if (spent + p > money) break;
      spent += p;
      ++n;
    }
    return n > 0 ? n : 1;
  }
  // The price of n levels from level lv.
  template <class PriceOf>
  static double Price(int lv, int n, PriceOf priceOf) {
    double total = 0.0;
    for (int i = 0; i < n; ++i) total += priceOf(lv + i);
    return total;
  }
};
