/*
 * Shows what one more reset does to a floor and carries it out once an ad has paid. SetData takes
 * the floor, and Refresh fills the texts from its reset count, level and income. A tap on the
 * reset button notes the floor in adFloor_ and starts the ad; SuccessAD picks the floor up again,
 * resets it if its level allows, and closes the window. The floor references are weak, so they are
 * tested before use.
 */
#include "ui/screens/ResetFloorWindow.h"
#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "base/Util.h"
#include "battle/CulMgr.h"

#include <cmath>
#include <string>

#include "base/LocalAssetMgr.h"
#include "battle/RoadControl.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/text/NumText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/AdManager.h"
#include "ui/WindowMgr.h"

namespace {

template <class T>
T* Widget(eng::Node* root, const char* path) {
  eng::Node* n = root->Find(path);
  T* w = n ? n->GetComponent<T>() : nullptr;
  // A missing widget is logged with its type and path and stays null; the methods below test each
  // pointer before they use it.
  if (!w) eng::Log::Warning(std::string("ResetFloorWindow: no ") + eng::TypeNameOf<T>() + " at " + path);
  return w;
}

}  // namespace

void ResetFloorWindow::InitCtrl() {
  txtCurStage = Widget<eng::Text>(node(), "Root/BG/txtCurStage");
  txtNextStage = Widget<eng::Text>(node(), "Root/BG/BG/txtNextStage");
  txtProfit = Widget<eng::Text>(node(), "Root/BG/BG/txtProfit");
  imgIcon = Widget<eng::Image>(node(), "Root/BG/BG/imgIcon");
  btnClose = Widget<eng::Button>(node(), "Root/BG/btnClose");
  btnReset = Widget<eng::Button>(node(), "Root/BG/Buttons/btnAD");
}

void ResetFloorWindow::InitMsg() {
  if (btnClose) btnClose->onClick.AddListener([this] { OnCloseClick(); }, this);
  if (btnReset) btnReset->onClick.AddListener([this] { OnResetClick(); }, this);
}

void ResetFloorWindow::ClearMsg() {
  if (btnClose) btnClose->onClick.RemoveListeners(this);
  if (btnReset) btnReset->onClick.RemoveListeners(this);
}

void ResetFloorWindow::SetData(RoadControl* _roadControl) {
  roadControl.reset(_roadControl);
  Refresh();
}

void ResetFloorWindow::Refresh() {
  RoadControl* road = roadControl.get();
  if (!road) return;
  // r counts the resets done so far. With r = 2 the icon is ranking3, the current stage shows 2
  // and the next one 3, and the profit is 2^3 - 1 = 7, the gain on top of the base income.
  const int r = road->ReSet();
  if (imgIcon) imgIcon->SetSprite(LocalAssetMgr::Instance()->Load_UISprite("UI", "ranking" + std::to_string(r + 1)));
  if (txtCurStage) txtCurStage->SetText(Lang::Format("reset.stageMax", r, Lang::Get("common.max")));
  if (txtNextStage) txtNextStage->SetText(Lang::Format("reset.stage", r + 1));
  // Each reset doubles the floor's income: after r + 1 resets it earns 2^(r+1) times its base.
  const float profit = std::ldexp(1.f, r + 1) - 1.f;
  if (txtProfit) txtProfit->SetText(Lang::Format("reset.profit", eng::FormatNumber(profit, "0%")));
  // Which floor, and what it earns now and right after the reset (level 1, one reset more).
  eng::Node* bg = node()->Find("Root/BG");
  if (auto* t = bg ? Util::GetChildControl<eng::Text>(bg, "curLabel") : nullptr)
    t->SetText(Lang::Format("reset.floorNow", road->bh + 1));
  if (auto* t = bg ? Util::GetChildControl<eng::Text>(bg, "note") : nullptr) {
    const CulMgr* cul = CulMgr::Instance();
    // Both figures share the floor and its level field and differ only in road level and reset
    // count, so the player can weigh the fall to level 1 against the extra reset.
    const double now = cul->GetSecondsProfit(road->bh, road->RoadLV(), r, road->level);
    const double after = cul->GetSecondsProfit(road->bh, 1, r + 1, road->level);
    t->SetText(Lang::Format("reset.income", AcNumMgr::ACNum(now, false, 3), AcNumMgr::ACNum(after, false, 3)));
  }
}

void ResetFloorWindow::OnCloseClick() { WindowMgr::Instance()->CloseWindow(windowName()); }

void ResetFloorWindow::OnResetClick() {
  if (!roadControl) return;
  AdManager* ads = AdManager::Instance();
  if (!ads || !ads->IsRewardADReadyForTap()) return;
  adFloor_ = roadControl;
  // The window may be gone when the ad pays out; the weak reference then reads empty and the
  // callback does nothing.
  eng::Weak<ResetFloorWindow> self(this);
  ads->ShowRewardAD("Prestige", [self] {
    if (ResetFloorWindow* w = self.get()) w->SuccessAD();
  });
}

void ResetFloorWindow::SuccessAD() {
  RoadControl* road = adFloor_ ? adFloor_.get() : roadControl.get();
  // Cleared before the reset, so a later payout does not find this floor here again.
  adFloor_.reset();
  // Only a floor at the top level is reset: a late reward must not throw back a floor that was
  // reset already.
  if (road && road->RoadLV() >= road->RoadLvMax) road->ReSetThis();
  WindowMgr::Instance()->CloseWindow(windowName());
}
