/*
 * Drives the panel of timers for auto-collect, speed boost and double income. The constructor
 * makes a view per row and hides everything; after SetData, three messages switch the rows on and
 * off, and the panel's height follows the number of rows shown. Update refreshes the views at
 * intervals while the panel is visible. ClearData takes the messages off again.
 */
#include "ui/screens/TimePanelProxy.h"

#include "base/Send.h"
#include "base/Util.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "progression/AutoRewardMgr.h"

TimePanelProxy::TimePanelProxy(eng::Node* _itemGO) : ItemGO(_itemGO), Trans(_itemGO) {
  if (_itemGO) {
    rectTr.reset(_itemGO->GetComponent<eng::RectTransform>());
    gridLayout.reset(_itemGO->GetComponent<eng::GridLayoutGroup>());
  }
  const std::pair<const char*, FlyRewardType> rows[] = {{"AutoCollect", FlyRewardType::AutoCollect},
                                                        {"Boost", FlyRewardType::Boost},
                                                        {"DoubleIncome", FlyRewardType::DoubleIncome}};
  for (const auto& [child, type] : rows) {
    eng::Node* row = _itemGO ? _itemGO->Find(child) : nullptr;
    // A view is made even when the child is not found, with a null row, so GetTimerView has an
    // entry for each of the three types.
    viewList.push_back(std::make_unique<TimeProgressView>(row, type));
    Util::SetActive(row, false);
  }
  Util::SetActive(_itemGO, false);
}

TimePanelProxy::~TimePanelProxy() { ClearData(); }

void TimePanelProxy::SetView(bool active) { Util::SetActive(ItemGO.get(), active); }

void TimePanelProxy::SetData() {
  RefreshHeight();
  Send::RegisterMsg(SendType::AutoCollectOpen, BroadcastCallBack(this, &TimePanelProxy::AutoCollectOpen));
  Send::RegisterMsg(SendType::SpeedBoostOpen, BroadcastCallBack(this, &TimePanelProxy::SpeedBoostOpen));
  Send::RegisterMsg(SendType::DoubleIncomeOpen, BroadcastCallBack(this, &TimePanelProxy::DoubleIncomeOpen));
  registered_ = true;
  // A boost already running may have been announced before the messages were registered, so its
  // row is switched on from the time left.
  if (AutoRewardMgr::Instance()->shopBoostTime() > 0.0) {
    if (TimeProgressView* v = GetTimerView(FlyRewardType::DoubleIncome)) v->Show(true);
  }
  RefreshHeight();
}

void TimePanelProxy::ClearData() {
  // The flag lets ClearData run twice, by an explicit call and then from the destructor, without
  // unregistering twice.
  if (!registered_) return;
  registered_ = false;
  Send::UnregisterMsg(SendType::AutoCollectOpen, BroadcastCallBack(this, &TimePanelProxy::AutoCollectOpen));
  Send::UnregisterMsg(SendType::SpeedBoostOpen, BroadcastCallBack(this, &TimePanelProxy::SpeedBoostOpen));
  Send::UnregisterMsg(SendType::DoubleIncomeOpen, BroadcastCallBack(this, &TimePanelProxy::DoubleIncomeOpen));
}

void TimePanelProxy::ShowRow(FlyRewardType type, bool show) {
  if (TimeProgressView* v = GetTimerView(type)) v->Show(show);
  RefreshHeight();
}

void TimePanelProxy::AutoCollectOpen(const Objs& objs) {
  // The first argument says whether the row shows; a message without arguments hides it. The two
  // handlers below read theirs the same way.
  ShowRow(FlyRewardType::AutoCollect, !objs.empty() && objs[0].ToBool());
}
void TimePanelProxy::SpeedBoostOpen(const Objs& objs) {
  ShowRow(FlyRewardType::Boost, !objs.empty() && objs[0].ToBool());
}
void TimePanelProxy::DoubleIncomeOpen(const Objs& objs) {
  ShowRow(FlyRewardType::DoubleIncome, !objs.empty() && objs[0].ToBool());
}

// Returns null for a type that has no row, so callers check the result.
TimeProgressView* TimePanelProxy::GetTimerView(FlyRewardType type) {
  for (auto& v : viewList)
    if (v->FLyType == type) return v.get();
  return nullptr;
}

void TimePanelProxy::Update() {
  eng::Node* go = ItemGO.get();
  // While the panel is hidden the timer stands still and no view is refreshed.
  if (!go || !go->activeInHierarchy()) return;
  curTime += eng::Time::deltaTime();
  if (curTime < refreshTime) return;
  curTime = 0.f;
  for (auto& v : viewList) v->Refresh();
}

void TimePanelProxy::RefreshHeight() {
  int count = 0;
  for (auto& v : viewList)
    if (v->IsShow) ++count;
  if (count == activeCount) return;
  activeCount = count;
  eng::RectTransform* rt = rectTr.get();
  eng::GridLayoutGroup* grid = gridLayout.get();
  if (!rt || !grid) return;
  // Each row shown takes a cell's height plus the spacing: with cells of 40 and a spacing of 10,
  // three rows make 150 and none makes 0. The width is kept.
  rt->SetSizeDelta(eng::Vec2(rt->sizeDelta().x, (grid->cellSize.y + grid->spacing.y) * static_cast<float>(count)));
}
