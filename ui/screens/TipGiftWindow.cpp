/*
 * Shows a gift tip and pays its amount, once for the plain take or adMul times for a watched ad. A
 * tip enters through the opener installed at start-up, OpenWindow stores it with its amount, and
 * Refresh draws both. The two buttons end in CollectReward, which pays and closes. tipInfo and
 * tipGiftInfo point to the same tip: the first is what gets recycled, the second gives access to
 * the gift's own data.
 */
#include "ui/screens/TipGiftWindow.h"
#include "base/Lang.h"
#include "base/SoundMgr.h"

#include "base/AcNumMgr.h"
#include "base/AnimText.h"
#include "base/CoDelegator.h"
#include "base/Send.h"
#include "engine/log/Log.h"
#include "engine/text/NumText.h"
#include "progression/CurrencyMgr.h"
#include "progression/CurrencyType.h"
#include "progression/TipGiftInfo.h"
#include "refdata/RefTipGift.h"
#include "sdk/AdManager.h"
#include "ui/screens/TipWindowOpener.h"
#include "ui/screens/WidgetLookup.h"

namespace {
// A tapped tip button hands its tip here. Without the window the tip goes straight back, so its
// group does not count it on screen for ever.
const bool kTakesTips = [] {
  // Runs during static initialization. It only stores the function; the window instance is looked
  // up at each tap, so it need not exist yet.
  TipWindowOpener::cashGift() = [](const std::shared_ptr<TipInfo>& tip) {
    if (TipGiftWindow* window = TipGiftWindow::Instance())
      window->OpenWindow(tip);
    else if (tip)
      tip->Recycle();
  };
  return true;
}();
}  // namespace

// Takes a tip that must be a TipGiftInfo; anything else, null included, is logged and leaves the
// current gift as it was. Passing the tip already on show does not recycle it, since it stays in
// use.
void TipGiftWindow::OpenWindow(const std::shared_ptr<TipInfo>& _tipInfo) {
  std::shared_ptr<TipGiftInfo> gift = std::dynamic_pointer_cast<TipGiftInfo>(_tipInfo);
  if (!gift) {
    eng::Log::Error("tipGiftInfo cant be null");
    return;
  }
  // A gift already on show gives its tip back before it is replaced.
  if (hasOpen && tipInfo && tipInfo != _tipInfo) tipInfo->Recycle();
  tipInfo = _tipInfo;
  tipGiftInfo = std::move(gift);
  // Read once per tip, so the amounts Refresh shows and the amount CollectReward pays come from
  // the same figure.
  reward = tipGiftInfo->GetRewardCount();
  if (hasOpen)
    Refresh();
  else
    WindowMgr::Instance()->OpenWindow<TipGiftWindow>();
}

void TipGiftWindow::InitCtrl() {
  TipInfoWindow<TipGiftWindow>::InitCtrl();
  eng::Node* n = node();
  imgRewardIcon.reset(WidgetLookup::Find<eng::Image>(n, "Root/BG/imgRewardIcon"));
  imgCountIcon.reset(WidgetLookup::Find<eng::Image>(n, "Root/BG/txtCount/Iamge"));
  txtDesc.reset(WidgetLookup::Find<eng::Text>(n, "Root/BG/txtDesc"));
  txtRewardCount.reset(WidgetLookup::Find<eng::Text>(n, "Root/BG/txtCount"));
  rewardCount.reset(AnimText::AttachMoney(txtRewardCount.get()));
  btnAD.reset(WidgetLookup::Find<eng::Button>(n, "Root/BG/btnAD"));
  imgAD.reset(WidgetLookup::Find<eng::Image>(n, "Root/BG/btnAD/layout/icon"));
  txtAdMul.reset(WidgetLookup::Find<eng::Text>(n, "Root/BG/btnAD/layout/txtMul"));
  txtADReward.reset(WidgetLookup::Find<eng::Text>(n, "Root/BG/btnAD/txtCount"));
  // The label is built from adMul, the factor SuccessAD pays with: 10 gives "x10".
  if (auto* t = txtAdMul.get()) {
    std::string mul = "x";
    mul += eng::ToText(adMul);
    t->SetText(mul);
  }
  if (auto* b = btnOK.get()) b->node()->SetActive(false);
}

void TipGiftWindow::OnPreOpen() {
  SoundMgr::Instance()->PlaySound("reward");
  TipInfoWindow<TipGiftWindow>::OnPreOpen();
  // Every opening offers the ad alone first: the plain take shows two seconds later.
  if (auto* b = btnOK.get()) b->node()->SetActive(false);
  // A countdown left from before would show the button too soon, so it is stopped before the new
  // one starts.
  CoDelegator::StopRoutineEx(coDelay);
  coDelay = CoDelegator::StartRoutine(DelayShowBtn());
}

eng::Routine TipGiftWindow::DelayShowBtn() {
  co_await eng::WaitForSeconds(2.f);
  // The button is fetched after the wait, not before it, because it may be gone by then.
  if (auto* b = btnOK.get()) b->node()->SetActive(true);
  CoDelegator::StopRoutineEx(coDelay);
}

void TipGiftWindow::InitMsg() {
  TipInfoWindow<TipGiftWindow>::InitMsg();
  if (auto* b = btnAD.get()) b->onClick.AddListener([this] { OnADClick(); }, this);
}

void TipGiftWindow::ClearMsg() {
  TipInfoWindow<TipGiftWindow>::ClearMsg();
  if (auto* b = btnAD.get()) b->onClick.RemoveListeners(this);
}

void TipGiftWindow::Refresh() {
  if (auto* t = txtTitle.get()) t->SetText(Lang::Get("gift.title"));
  if (tipGiftInfo) {
    WidgetLookup::SetSprite(imgIcon.get(), tipGiftInfo->GetIconStr(true, 0), "UI", false);
    if (auto* t = txtDesc.get())
      t->SetText(tipGiftInfo->refTipGift ? Lang::Pick(tipGiftInfo->refTipGift->Desc, tipGiftInfo->refTipGift->DescZh)
                                         : std::string());
  }
  // With a counter attached the amount runs up from zero; without one the formatted amount is
  // written directly. The ad amount below is never animated: a reward of 500 shows as 5000 there.
  if (AnimText* count = rewardCount.get())
    count->CountFromZero(reward);
  else if (auto* t = txtRewardCount.get())
    t->SetText(AcNumMgr::ACNum(reward, false, 3));
  if (auto* t = txtADReward.get()) t->SetText(AcNumMgr::ACNum(reward * adMul, false, 3));
}

void TipGiftWindow::OnCloseClick() { CloseWindow(); }

void TipGiftWindow::OnOKClick() { CollectReward(1.f); }

void TipGiftWindow::OnADClick() {
  AdManager* ads = AdManager::Instance();
  // With no ad ready the tap does nothing and the window stays open, so the plain take is still to
  // be had.
  if (!ads->IsRewardADReadyForTap()) return;
  ads->ShowRewardAD(
      "TipGift", [this] { SuccessAD(); }, nullptr);
}

void TipGiftWindow::SuccessAD() { CollectReward(adMul); }

// Pays reward times mul: for a reward of 500, OK adds 500 and a finished ad adds 5000. The message
// asks for 10 flying coins, a fixed number whatever the amount, and they start at the ad button
// for both takes.
void TipGiftWindow::CollectReward(float mul) {
  Send::SendMsg(SendType::ShowFlyCoin, CurrencyType::Money,
                WidgetLookup::WorldPosition(btnAD ? btnAD->node() : nullptr), static_cast<int32_t>(10));
  CurrencyMgr::Instance()->AddMoney(reward * mul);
  CloseWindow();
}

void TipGiftWindow::RecycleTip() {
  // Goes through tipInfo, because OnPreClose drops tipGiftInfo.
  if (tipInfo) tipInfo->Recycle();
}

void TipGiftWindow::OnPreClose() {
  TipInfoWindow<TipGiftWindow>::OnPreClose();
  // The plain take must not appear early on the next opening.
  CoDelegator::StopRoutineEx(coDelay);
  tipGiftInfo.reset();
}
