/*
 * Shows one mission in a row and runs its collect button and slides. SetData fills the row, and
 * OnCompleteClick completes a mission that has reached its target. CheckComplete then slides the
 * row out and, when the slide ends, tells the window, whose refresh comes back to SetData.
 * refreshX carries the slide over that gap: set on the way out, it makes the next SetData bring
 * the row in from the other side.
 */
#include "ui/screens/MissionView.h"

#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "base/Send.h"
#include "battle/AutoTipGBMgr.h"
#include "engine/core/Node.h"
#include "engine/text/NumText.h"
#include "engine/tween/Tw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyType.h"
#include "progression/MissionData.h"
#include "progression/MissionInfo.h"
#include "refdata/RefMission.h"
#include "ui/screens/MissionWindow.h"
#include "ui/screens/WidgetLookup.h"

MissionView::MissionView(MissionWindow* _window, eng::Node* _itemGO) : window_(_window) {
  ItemGO.reset(_itemGO);
  bg.reset(WidgetLookup::FindNode(_itemGO, "BG"));
  txtDesc.reset(WidgetLookup::Find<eng::Text>(_itemGO, "BG/Text"));
  imgFill.reset(WidgetLookup::Find<eng::Image>(_itemGO, "BG/fillBg/fill"));
  txtReward.reset(WidgetLookup::Find<eng::Text>(_itemGO, "BG/btnCollect/txtCount"));
  imgBtnLock.reset(WidgetLookup::Find<eng::Image>(_itemGO, "BG/btnCollect/btnCollectUnactive"));
  btnComplete.reset(WidgetLookup::Find<eng::Button>(_itemGO, "BG/btnCollect"));
}

// Both the click listener and the tween's callback capture this, so neither may outlive the row.
MissionView::~MissionView() {
  if (auto* b = btnComplete.get()) b->onClick.RemoveListeners(this);
  tweener.Kill();
}

void MissionView::SetData(std::shared_ptr<MissionInfo> info) {
  if (eng::Node* b = bg.get()) {
    if (refreshX) {
      refreshX = false;
      eng::Vec3 p = b->localPosition();
      // The row jumps to x = -1024 and glides to 0 in half a second, having left towards +1024.
      // Without refreshX it is simply put at its resting place.
      b->SetLocalPosition(eng::Vec3(-offsetBgX, p.y, p.z));
      tweener = eng::Tw::LocalMoveX(b, 0.f, 0.5f).OnComplete([this] { tweener = eng::TweenHandle(); });
    } else {
      b->SetLocalPosition(eng::Vec3(0.f));
    }
  }
  missionInfo = std::move(info);
  Refresh();
  if (auto* b = btnComplete.get()) {
    // SetData runs again on every list refresh, so the old listener goes first, or one tap would
    // complete the mission several times.
    b->onClick.RemoveListeners(this);
    b->onClick.AddListener([this] { OnCompleteClick(); }, this);
  }
  if (eng::Node* row = ItemGO.get()) row->SetActive(missionInfo && missionInfo->MissionType() != MissionType::Null);
}

void MissionView::Refresh() {
  if (!missionInfo) return;
  const MissionInfo& m = *missionInfo;
  const double target = m.TargetValue();
  const double cur = m.CurValue();
  const std::string amount = AcNumMgr::ACNum(target, false, 3);
  const RefMission* row = m.missionData ? m.missionData->refMission : nullptr;
  // A row with a FactorId fills two places in the description, the id and then the amount;
  // otherwise the amount is the only argument.
  std::string desc =
      row && row->FactorId != 0 ? eng::Format(m.GetDesc(), row->FactorId, amount) : eng::Format(m.GetDesc(), amount);
  if (auto* t = txtDesc.get()) t->SetText(desc);
  if (auto* t = txtReward.get()) t->SetText(eng::ToText(m.Reward()));
  // With 30 of 40 done the bar fills to 0.75 and the lock stays on. A target of 0 or less gives an
  // empty bar, avoids the division and keeps the button locked.
  if (auto* i = imgFill.get()) i->SetFillAmount(target > 0 ? static_cast<float>(cur / target) : 0.f);
  if (auto* i = imgBtnLock.get()) i->node()->SetActive(cur < target || target <= 0);
}

void MissionView::ClearData() {
  if (auto* b = btnComplete.get()) b->onClick.RemoveListeners(this);
  if (eng::Node* row = ItemGO.get()) row->SetActive(false);
}

void MissionView::OnCompleteClick() {
  // A tap during a slide is dropped, so a row on its way out cannot be collected a second time.
  if (tweener.IsActive()) return;
  if (!missionInfo) return;
  if (!(missionInfo->CurValue() >= missionInfo->TargetValue() && missionInfo->TargetValue() > 0)) {
    // Not reached: say how far it is instead of ignoring the tap.
    if (MissionWindow* win = MissionWindow::Instance())
      AutoTipGBMgr::TipAc(0,
                          Lang::Format("claim.notYet", AcNumMgr::ACNum(missionInfo->CurValue(), false, 3),
                                       AcNumMgr::ACNum(missionInfo->TargetValue(), false, 3)),
                          win->node());
    return;
  }
  // Keep the mission alive through the completion: the refill may replace this row's data.
  std::shared_ptr<MissionInfo> info = missionInfo;
  Send::SendMsg(SendType::ShowFlyCoin, CurrencyType::Diamond,
                WidgetLookup::WorldPosition(btnComplete ? btnComplete->node() : nullptr),
                static_cast<int32_t>(info->Reward()));
  info->CompleteMission();
}

bool MissionView::CheckComplete(int _index) {
  if (!missionInfo || missionInfo->MissionIndex != _index) return false;
  eng::Node* b = bg.get();
  if (!b) return false;
  refreshX = true;
  // Ends a slide-in that is still running, since two tweens would pull the same node in opposite
  // directions.
  tweener.Kill();
  tweener = eng::Tw::LocalMoveX(b, offsetBgX, 0.5f).OnComplete([this] {
    // The handle is cleared before CheckAnim, because the refresh it starts can store the new
    // slide-in tween in the same field.
    tweener = eng::TweenHandle();
    if (window_) window_->CheckAnim();
  });
  return true;
}
