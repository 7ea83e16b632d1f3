#pragma once
// The shop: time warps (the money every floor would earn in the next hours, at once) and
// double-income periods, both for diamonds. It has no close button of its own: the money bar
// lends it its close button while it is open.
#include <memory>
#include <string>
#include <vector>

#include "ui/BaseWindowWrapper.h"
#include "ui/screens/ShopItemView.h"

class ShopWindow : public BaseWindowWrapper<ShopWindow> {
 public:
  std::vector<std::shared_ptr<ShopItemView>> TimeWarp;
  std::vector<std::shared_ptr<ShopItemView>> Boost;
  // Seconds of income, diamond prices and labels of the three time warps.
  std::vector<int> TimeWarpValue{3600, 21600, 86400};
  std::vector<int> TimeWarpCost{55, 100, 350};
  std::vector<std::string> TimeWarpShow{"1h", "6h", "24h"};
  // Seconds of double income, diamond prices and labels of the three boosts.
  std::vector<int> BoostValue{1800, 43200, 604800};
  std::vector<int> BoostCost{35, 180, 450};
  std::vector<std::string> BoostShow{"30m", "12h", "7d"};

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnPreClose() override;
  void InitMsg() override {}
  void ClearMsg() override {}

  // The money of the whole building over `seconds` of income.
  static double IncomeOf(int seconds);

 private:
  void AddItems(const char* planePath, ShopType type, const std::vector<int>& catalogue,
                std::vector<std::shared_ptr<ShopItemView>>& into);
};
