/*
 * Makes the shop's items from the child nodes of two scroll groups, fills them before the window
 * opens and detaches them before it closes. The items read prices, values and labels through the
 * window pointer they are given, and both their labels and their purchases use IncomeOf.
 */
#include "ui/screens/ShopWindow.h"

#include "engine/log/Log.h"
#include "progression/RewardIncome.h"
#include "ui/screens/TopDataWindow.h"
#include "ui/screens/WidgetLookup.h"

double ShopWindow::IncomeOf(int seconds) {
  // The building's income is linear in time, so this is CulMgr.GetAllIncome(seconds) exactly.
  return RewardIncome::PerSecond() * static_cast<double>(seconds);
}

void ShopWindow::AddItems(const char* planePath, ShopType type, const std::vector<int>& catalogue,
                          std::vector<std::shared_ptr<ShopItemView>>& into) {
  eng::Node* plane = WidgetLookup::FindNode(node(), planePath);
  if (!plane) return;
  for (size_t i = 0; i < plane->childCount(); ++i) {
    if (i >= catalogue.size()) {
      // The catalogue has three items of each kind; a fourth node would have no price.
      eng::Log::Error(std::string("ShopWindow: ") + planePath + " has more items than the catalogue; item " +
                      std::to_string(i) + " is left out");
      plane->GetChild(i)->SetActive(false);
      continue;
    }
    // The child's position becomes the item's bh, its index into the catalogue arrays, so the
    // nodes must stand in the same order as the array entries.
    into.push_back(std::make_shared<ShopItemView>(this, plane->GetChild(i), type, static_cast<int>(i)));
  }
}

void ShopWindow::InitCtrl() {
  AddItems("Root/Scroll/groups/TimeWarp/plane", ShopType::TimeWarp, TimeWarpCost, TimeWarp);
  AddItems("Root/Scroll/groups/Boost/plane", ShopType::Boost, BoostCost, Boost);
}

void ShopWindow::OnPreOpen() {
  for (auto& item : TimeWarp) item->SetData();
  for (auto& item : Boost) item->SetData();
  if (TopDataWindow* bar = TopDataWindow::Instance()) bar->SetBtnClose<ShopWindow>();
}

// The items themselves stay; SetData attaches their listeners again at the next opening.
void ShopWindow::OnPreClose() {
  for (auto& item : TimeWarp) item->ClearMsg();
  for (auto& item : Boost) item->ClearMsg();
}
