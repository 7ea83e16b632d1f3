/*
 * Turns the seconds of an absence into a money offer and pays a multiple of it. OpenWindow works
 * the amount out into reward, writes it and the diamond price into the widgets, and then has
 * WindowMgr show the window. From there a button ends the offer: the ad and the diamonds both run
 * through Collect, which multiplies the same reward, while close skips it. InitCtrl must have
 * found the widgets before OpenWindow runs, or the texts stay unwritten.
 */
#include "ui/screens/OfflineWindow.h"
#include "base/Lang.h"
#include "base/SoundMgr.h"

#include "base/AcNumMgr.h"
#include "base/AnimText.h"
#include "base/Send.h"
#include "base/Util.h"
#include "battle/AutoTipGBMgr.h"
#include "engine/text/NumText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyMgr.h"
#include "progression/CurrencyType.h"
#include "progression/RewardIncome.h"
#include "sdk/AdManager.h"
#include "ui/WindowMgr.h"
#include "ui/screens/WidgetLookup.h"

void OfflineWindow::InitCtrl() {
  eng::Node* n = node();
  btnClose.reset(WidgetLookup::Find<eng::Button>(n, "Root/BG/btnClose"));
  txtCount.reset(WidgetLookup::Find<eng::Text>(n, "Root/BG/missionsBg/txtCount"));
  // The amount counts up from nothing as the offer opens.
  countUp.reset(AnimText::AttachMoney(txtCount.get()));
  btnAD.reset(WidgetLookup::Find<eng::Button>(n, "Root/BG/btnAD"));
  btnDiamond.reset(WidgetLookup::Find<eng::Button>(n, "Root/BG/btnDiamond"));
  txtCost.reset(WidgetLookup::Find<eng::Text>(n, "Root/BG/btnDiamond/txtCount"));
}

void OfflineWindow::OpenWindow(int64_t _offlineTime) {
  // An income of 5 a second over 3600 seconds offers 18000; the ad then pays 36000 and the
  // diamonds 54000. An absence of 0 seconds gives 0, which the test below turns away.
  const double amount = RewardIncome::PerSecond() * static_cast<double>(_offlineTime);
  // Nothing to offer; an offer already on screen keeps its amount.
  if (!(amount > 0.0)) return;
  reward = amount;
  // Without a counter on the text the final amount is written at once.
  if (AnimText* count = countUp.get()) {
    count->CountFromZero(reward);
  } else if (auto* t = txtCount.get()) {
    t->SetText(AcNumMgr::ACNum(reward, false, 3));
  }
  if (auto* t = txtCost.get()) t->SetText(eng::ToText(diamondCost));
  WindowMgr::Instance()->OpenWindow<OfflineWindow>();
}

void OfflineWindow::InitMsg() {
  SoundMgr::Instance()->PlaySound("reward");
  if (auto* b = btnClose.get()) b->onClick.AddListener([this] { OnCloseClick(); }, this);
  if (auto* b = btnAD.get()) b->onClick.AddListener([this] { OnADClick(); }, this);
  if (auto* b = btnDiamond.get()) b->onClick.AddListener([this] { OnDiamondClick(); }, this);
}

void OfflineWindow::ClearMsg() {
  if (auto* b = btnClose.get()) b->onClick.RemoveListeners(this);
  if (auto* b = btnAD.get()) b->onClick.RemoveListeners(this);
  if (auto* b = btnDiamond.get()) b->onClick.RemoveListeners(this);
}

void OfflineWindow::OnCloseClick() { CloseThis(); }

void OfflineWindow::OnADClick() {
  AdManager* ads = AdManager::Instance();
  // With no ad ready the offer stays open, so the other two buttons still work.
  if (!ads->IsRewardADReadyForTap()) return;
  ads->ShowRewardAD(
      "OfflineReward", [this] { SuccessAD(); }, nullptr);
}

void OfflineWindow::SuccessAD() {
  Collect(2);
  CloseThis();
}

void OfflineWindow::OnDiamondClick() {
  CurrencyMgr* cur = CurrencyMgr::Instance();
  // A balance of exactly diamondCost is enough. The test comes before the charge, so a refused tap
  // costs nothing.
  if (cur->Diamond() < diamondCost) {
    AutoTipGBMgr::TipAc(0, Lang::Get("tip.noDiamond"), node());
    return;
  }
  cur->AddDiamond(-static_cast<double>(diamondCost));
  Collect(3);
  CloseThis();
}

void OfflineWindow::Collect(int mul) {
  CurrencyMgr::Instance()->AddMoney(reward * mul);
  Send::SendMsg(SendType::ShowFlyCoin, CurrencyType::Money, WidgetLookup::WorldPosition(node()),
                static_cast<int32_t>(20));
}
