/*
 * Runs the prize wheel from the tap to the payout. OnSpinClick asks for a rewarded ad, SuccessAD
 * starts the turn or leaves that to Update until the ad is gone, StartSpin draws the index and
 * tweens the wheel to it, and OnSpinEnd pays the reward and shows it on a card. The tween handle
 * doubles as the busy flag behind IsSpinning. Update also turns the labels and plays the ticks.
 */
#include "ui/screens/SpinWindow.h"

#include <cmath>
#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "base/SoundMgr.h"

#include "base/Send.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/text/NumText.h"
#include "engine/tween/Tw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyType.h"
#include "progression/SpinInfo.h"
#include "progression/SpinMgr.h"
#include "refdata/RefSpin.h"
#include "sdk/AdManager.h"
#include "ui/screens/RewardCardWindow.h"
#include "ui/screens/WidgetLookup.h"

void SpinWindow::InitCtrl() {
  eng::Node* n = node();
  btnSpin.reset(WidgetLookup::Find<eng::Button>(n, "Root/BG/btnHire"));
  btnClose.reset(WidgetLookup::Find<eng::Button>(n, "Root/BG/btnClose"));
  spinParent.reset(WidgetLookup::FindNode(n, "Root/BG/spinBg"));
  if (eng::Node* wheel = spinParent.get())
    for (size_t i = 0; i < wheel->childCount(); ++i) viewList.push_back(std::make_shared<SpinView>(wheel->GetChild(i)));
}

void SpinWindow::OnPreOpen() { RefreshList(); }

void SpinWindow::InitMsg() {
  if (auto* b = btnClose.get()) b->onClick.AddListener([this] { OnCloseClick(); }, this);
  if (auto* b = btnSpin.get()) b->onClick.AddListener([this] { OnSpinClick(); }, this);
}

void SpinWindow::ClearMsg() {
  if (auto* b = btnClose.get()) b->onClick.RemoveListeners(this);
  if (auto* b = btnSpin.get()) b->onClick.RemoveListeners(this);
}

// Spreads the slots evenly: with 8 of them, slot 1 is turned to -45 degrees and slot 2 to -90.
// Views beyond the number of slots are hidden.
void SpinWindow::RefreshList() {
  const auto& slots = SpinMgr::Instance()->infoList;
  const size_t n = slots.size();
  if (n > 0) {
    for (size_t i = 0; i < n && i < viewList.size(); ++i)
      viewList[i]->SetData(slots[i], -360.f / static_cast<float>(n) * static_cast<float>(i));
  }
  for (size_t i = n; i < viewList.size(); ++i) viewList[i]->Clear();
}

void SpinWindow::OnSpinClick() {
  if (IsSpinning()) return;
  AdManager* ads = AdManager::Instance();
  if (!ads->IsRewardADReadyForTap()) return;
  ads->ShowRewardAD(
      "Spin", [this] { SuccessAD(); }, nullptr);
}

void SpinWindow::SuccessAD() {
  if (AdManager::Instance()->IsPlayingAD()) {
    turnAfterAd = true;
    return;
  }
  StartSpin();
}

void SpinWindow::StartSpin() {
  // A second reward arriving mid-turn must not start a second turn over the first.
  if (IsSpinning()) return;
  const int index = SpinMgr::Instance()->GetSpinIndex();
  eng::Log::Info("Get Spin: " + eng::ToText(index));
  float target = 0.f;
  // The wheel has to turn against the slot's own angle: a slot at -90 comes to the top with the
  // wheel at 90. If no view carries the index, the target stays 0.
  for (auto& view : viewList)
    if (view->spinInfo && view->spinInfo->refSpin && view->spinInfo->refSpin->Index == index) target = -view->angle;
  eng::Node* wheel = spinParent.get();
  // With no wheel to turn, the prize drawn is still handed out, without the wait.
  if (!wheel) {
    OnSpinEnd(index);
    return;
  }
  // The turn is relative: target minus current leads to the slot, and 1080 adds the full turns.
  // From 30 to a target of 90 the wheel turns 1140 degrees and ends at 1170, which is 90 again.
  const float current = wheel->localEulerAngles().z;
  tweener =
      eng::Tw::LocalRotateBy(wheel, eng::Vec3(0.f, 0.f, target - current + 1080.f), 3.f).OnComplete([this, index] {
        OnSpinEnd(index);
      });
}

void SpinWindow::OnSpinEnd(int index) {
  // The handle is emptied first, so the window takes taps again even when the function returns
  // early below.
  tweener = eng::TweenHandle();
  std::shared_ptr<SpinInfo> info = SpinMgr::Instance()->GetSpinInfo(index);
  if (!info || !info->refSpin) {
    // An empty wheel has no slot to pay.
    eng::Log::Warning("Spin: no slot " + eng::ToText(index) + " to pay");
    return;
  }
  // Read before the payment; the card and the flying prize both use this one figure.
  const double value = info->GetRewardValue();
  info->GetReward();
  // The result on a card: what the wheel landed on. It is paid already; as the card goes, the
  // prize flies to the money bar.
  const bool diamonds = info->refSpin->RewardType == RewardType::Diamond;
  const std::string amount = diamonds ? eng::ToText(value) : AcNumMgr::ACNum(value, false, 3);
  RewardCard card;
  card.title = Lang::Get("spin.cardTitle");
  card.icon = diamonds ? "diamond" : "coin";
  card.headline = amount;
  card.diamonds = diamonds;
  card.detail = Lang::Get(diamonds ? "spin.toDiamonds" : "spin.toCash");
  const eng::Vec3 from = WidgetLookup::WorldPosition(node());
  // Captures copies and not the window, so the card can close after the window is gone. Diamonds
  // send the prize value along, money a fixed 20.
  card.onClosed = [diamonds, from, value] {
    if (diamonds)
      Send::SendMsg(SendType::ShowFlyCoin, CurrencyType::Diamond, from, static_cast<int32_t>(value));
    else
      Send::SendMsg(SendType::ShowFlyCoin, CurrencyType::Money, from, static_cast<int32_t>(20));
  };
  RewardCardWindow::Show(std::move(card));
}

// The wheel ticks each time a slot edge passes the pointer.
void SpinWindow::Update() {
  // A turn that SuccessAD put off starts here, in the first frame that finds no ad playing.
  if (turnAfterAd && !AdManager::Instance()->IsPlayingAD()) {
    turnAfterAd = false;
    StartSpin();
  }
  eng::Node* wheel = spinParent.get();
  // Labels run along the rim and turn over as they pass the bottom, so none reads upside down.
  if (wheel)
    for (auto& view : viewList) {
      eng::Text* t = view ? view->txtCount.get() : nullptr;
      if (!t) continue;
      // The wheel's angle plus the slot's own gives where the slot stands now. With the wheel at
      // 135 and a slot at 0 the result is 135, which is past 90, so the label is turned by 180.
      const float at = eng::WrapAngle180(wheel->localEulerAngles().z + view->angle);
      const float flip = std::fabs(at) > 90.f ? 180.f : 0.f;
      if (t->node()->localEulerAngles().z != flip) t->node()->SetLocalEulerAngles(eng::Vec3(0.f, 0.f, flip));
    }
  // Back to -1 outside a turn, so the first frame of the next turn just notes its slot and plays
  // no tick.
  if (!IsSpinning() || !wheel || viewList.empty()) {
    tickSlot = -1;
    return;
  }
  const float slotAngle = 360.f / static_cast<float>(viewList.size());
  // With 8 views a slot spans 45 degrees, so a wheel at 100 is in slot 2. Several edges passed
  // within one frame make a single tick.
  const int slot = static_cast<int>(std::floor(wheel->localEulerAngles().z / slotAngle));
  if (slot != tickSlot && tickSlot != -1) SoundMgr::Instance()->PlaySound("wheel");
  tickSlot = slot;
}

void SpinWindow::OnCloseClick() {
  if (IsSpinning()) return;
  CloseThis();
}
