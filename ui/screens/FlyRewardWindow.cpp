/*
 * Shows one offer and grants it when a rewarded ad reports success. OpenWindow stores kind and
 * amount through SetOffer before opening, and curRewardType then decides both the ad placement and
 * the payout. The three action buttons share OnAdClick, since SetOffer shows at most one of them.
 * SuccessAD pays money directly, passes the boost and automatic collection on as messages, and
 * closes the window.
 */
#include "ui/screens/FlyRewardWindow.h"
#include "base/Lang.h"
#include "base/SoundMgr.h"

#include "base/AcNumMgr.h"
#include "base/AnimText.h"
#include "base/Send.h"
#include "base/Util.h"
#include "engine/tween/Tw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyMgr.h"
#include "sdk/AdManager.h"

namespace {
eng::Node* NodeOf(eng::Component* c) { return c ? c->node() : nullptr; }
}  // namespace

void FlyRewardWindow::OpenWindow(FlyRewardType _type, double _reward) {
  if (FlyRewardWindow* win = Instance()) win->SetOffer(_type, _reward);
  OpenThis();
}

const char* FlyRewardWindow::PlaceName(FlyRewardType type) {
  switch (type) {
    case FlyRewardType::Coin: return "FlyCoin";
    case FlyRewardType::AutoCollect: return "FlyAutoCollect";
    case FlyRewardType::Boost: return "FlySpeedUp";
    default: return "";
  }
}

void FlyRewardWindow::InitCtrl() {
  eng::Node* n = node();
  bg.reset(n->Find("Root/BG"));
  btnClose.reset(Util::GetChildControl<eng::Button>(n, "Root/BG/btnClose"));
  txtTitle.reset(Util::GetChildControl<eng::Text>(n, "Root/BG/title"));
  imgIcon.reset(Util::GetChildControl<eng::Image>(n, "Root/BG/BG/imgIcon"));
  txtDesc.reset(Util::GetChildControl<eng::Text>(n, "Root/BG/Text (1)"));
  txtReward.reset(Util::GetChildControl<eng::Text>(n, "Root/BG/BG/txtCount"));
  rewardCount.reset(AnimText::AttachMoney(txtReward.get()));
  btnCollect.reset(Util::GetChildControl<eng::Button>(n, "Root/BG/btnCollect"));
  btnBoost.reset(Util::GetChildControl<eng::Button>(n, "Root/BG/btnBoost"));
  btnAutoCollect.reset(Util::GetChildControl<eng::Button>(n, "Root/BG/btnAutoCollect"));
}

void FlyRewardWindow::SetOffer(FlyRewardType _type, double _reward) {
  curRewardType = _type;
  reward = _reward;
  bool coin = _type == FlyRewardType::Coin;
  // The amount and the description exclude each other: only a coin offer has a number to show.
  Util::SetActive(NodeOf(txtReward.get()), coin);
  Util::SetActive(NodeOf(txtDesc.get()), !coin);
  switch (_type) {
    case FlyRewardType::Coin:
      Util::SetText(txtTitle.get(), Lang::Get("fly.freeCash"));
      // Without the counting component the final amount is written at once.
      if (AnimText* count = rewardCount.get())
        count->CountFromZero(reward);
      else
        Util::SetText(txtReward.get(), AcNumMgr::ACNum(reward, false, 3));
      Util::SetSprite(imgIcon.get(), "coin_34", "UI");
      break;
    case FlyRewardType::AutoCollect:
      Util::SetText(txtTitle.get(), Lang::Get("fly.autoCollect"));
      Util::SetText(txtDesc.get(), Lang::Get("fly.autoCollectDesc"));
      Util::SetSprite(imgIcon.get(), "Bonus_5B", "UI");
      break;
    case FlyRewardType::Boost:
      Util::SetText(txtTitle.get(), Lang::Get("fly.boost"));
      Util::SetText(txtDesc.get(), Lang::Get("fly.boostDesc"));
      Util::SetSprite(imgIcon.get(), "energy", "UI");
      break;
    default: break;  // no offer of these kinds: the previous texts and picture stay
  }
  Util::SetActive(NodeOf(btnCollect.get()), coin);
  Util::SetActive(NodeOf(btnBoost.get()), _type == FlyRewardType::Boost);
  Util::SetActive(NodeOf(btnAutoCollect.get()), _type == FlyRewardType::AutoCollect);
}

void FlyRewardWindow::OnPreOpen() {
  SoundMgr::Instance()->PlaySound("reward");
  // The previous opening left the scale at 1, so it is set back to 0 each time for the tween in
  // OnOpen to grow from.
  if (eng::Node* b = bg.get()) b->SetLocalScale(eng::Vec3(0.f));
}

void FlyRewardWindow::OnOpen() {
  // UI time: the offer pops up even while the game is paused.
  if (eng::Node* b = bg.get()) eng::Tw::Scale(b, 1.f, 0.3f).SetUpdate(true);
}

void FlyRewardWindow::InitMsg() {
  if (eng::Button* b = btnClose.get()) b->onClick.AddListener([this] { OnCloseClick(); }, this);
  // The listeners are lambdas, so they are registered under this as their owner; ClearMsg removes
  // them by that owner.
  for (eng::Button* b : {btnCollect.get(), btnBoost.get(), btnAutoCollect.get()})
    if (b) b->onClick.AddListener([this] { OnAdClick(); }, this);
}

void FlyRewardWindow::ClearMsg() {
  for (eng::Button* b : {btnClose.get(), btnCollect.get(), btnBoost.get(), btnAutoCollect.get()})
    if (b) b->onClick.RemoveListeners(this);
}

void FlyRewardWindow::OnCloseClick() { CloseThis(); }

void FlyRewardWindow::OnAdClick() {
  AdManager* ads = AdManager::Instance();
  // With no ad ready the window stays open, so the player can tap again or close it.
  if (!ads || !ads->IsRewardADReadyForTap()) return;
  std::string place = PlaceName(curRewardType);
  // A kind without a placement, such as Spin, never starts an ad.
  if (place.empty()) return;
  // The ad may outlast the window, so the callback holds a weak reference and does nothing once
  // the window is gone.
  eng::Weak<FlyRewardWindow> self(this);
  ads->ShowRewardAD(place, [self] {
    if (FlyRewardWindow* w = self.get()) w->SuccessAD();
  });
}

void FlyRewardWindow::SuccessAD() {
  // Kind and amount are read when the ad succeeds, not at the tap, so both must stay unchanged
  // while it runs.
  switch (curRewardType) {
    case FlyRewardType::Coin: CurrencyMgr::Instance()->AddMoney(reward); break;
    case FlyRewardType::AutoCollect: Send::SendMsg(SendType::OpenAutoCollect); break;
    case FlyRewardType::Boost: Send::SendMsg(SendType::OpenBoost); break;
    default: break;
  }
  CloseThis();
}
