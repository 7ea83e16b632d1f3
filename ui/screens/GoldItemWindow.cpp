/*
 * Pays out a chest that arrives as a tip. The handler installed during static initialisation
 * passes the tip to OpenWindow, which keeps it with its factory id and a reward fixed at that
 * moment, then opens or redraws the window. A click on the button pays the reward and closes. The
 * window holds the tip from OpenWindow until OnPreClose recycles it.
 */
#include "ui/screens/GoldItemWindow.h"
#include "base/Lang.h"
#include "base/SoundMgr.h"

#include "base/AcNumMgr.h"
#include "base/Send.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyMgr.h"
#include "progression/CurrencyType.h"
#include "progression/TipGiftInfo.h"
#include "sdk/AdManager.h"
#include "ui/screens/TipWindowOpener.h"
#include "ui/screens/WidgetLookup.h"

namespace {
// A tapped tip button hands its tip here. Without the window the tip goes straight back, so its
// group does not count it on screen for ever.
const bool kTakesTips = [] {
  // Runs as a side effect of initialising kTakesTips, so the handler is installed without a setup
  // call.
  TipWindowOpener::goldItem() = [](const std::shared_ptr<TipInfo>& tip, int factoryID) {
    if (GoldItemWindow* window = GoldItemWindow::Instance())
      window->OpenWindow(tip, factoryID);
    else if (tip)
      tip->Recycle();
  };
  return true;
}();
}  // namespace

void GoldItemWindow::InitCtrl() {
  eng::Node* n = node();
  btnSell.reset(WidgetLookup::Find<eng::Button>(n, "Root/btnOK"));
  txtTitle.reset(WidgetLookup::Find<eng::Text>(n, "Root/title/txtTitle"));
  txtDesc.reset(WidgetLookup::Find<eng::Text>(n, "Root/txtTip"));
  txtCount.reset(WidgetLookup::Find<eng::Text>(n, "Root/txtCount"));
  imgIcon.reset(WidgetLookup::Find<eng::Image>(n, "Root/iconGold"));
}

void GoldItemWindow::OpenWindow(const std::shared_ptr<TipInfo>& _info, int _factoryID) {
  std::shared_ptr<TipGiftInfo> gift = std::dynamic_pointer_cast<TipGiftInfo>(_info);
  if (!gift) {
    eng::Log::Error("tipGiftInfo cant be null");
    return;
  }
  // A chest already on show gives its tip back before it is replaced, or its slot would stay taken.
  if (hasOpen && tipGiftInfo && tipGiftInfo != gift) tipGiftInfo->Recycle();
  tipGiftInfo = std::move(gift);
  factoryID = _factoryID;
  // Read once, then both shown and paid, so the amount on screen is the amount the player gets.
  reward = tipGiftInfo->GetRewardCount();
  // An open window is only redrawn, without the reward sound. The fields above are set first
  // because Refresh reads them on both routes.
  if (hasOpen)
    Refresh();
  else
    OpenThis();
}

void GoldItemWindow::OnPreOpen() {
  SoundMgr::Instance()->PlaySound("reward");
  Refresh();
}

void GoldItemWindow::Refresh() {
  if (auto* t = txtTitle.get()) t->SetText(Lang::Get("gold.title"));
  if (auto* t = txtDesc.get()) t->SetText(Lang::Get("gold.desc"));
  if (tipGiftInfo) WidgetLookup::SetSprite(imgIcon.get(), tipGiftInfo->GetIconStr(false, factoryID), "UI", false);
  if (auto* t = txtCount.get()) t->SetText(AcNumMgr::ACNum(reward, false, 3));
}

void GoldItemWindow::InitMsg() {
  if (auto* b = btnSell.get()) b->onClick.AddListener([this] { OnSellClick(); }, this);
}

void GoldItemWindow::ClearMsg() {
  if (auto* b = btnSell.get()) b->onClick.RemoveListeners(this);
}

void GoldItemWindow::OnSellClick() {
  // The coins start from this window's node, so the message goes out before CloseThis.
  Send::SendMsg(SendType::ShowFlyCoin, CurrencyType::Money, WidgetLookup::WorldPosition(node()),
                static_cast<int32_t>(10));
  CurrencyMgr::Instance()->AddMoney(reward);
  CloseThis();
  AdManager::Instance()->ShowInterstitialAD();
}

void GoldItemWindow::OnPreClose() {
  BaseWindow::OnPreClose();
  if (tipGiftInfo) tipGiftInfo->Recycle();
  // Dropped after recycling, so neither a second close nor the next OpenWindow can recycle the
  // same tip again.
  tipGiftInfo.reset();
}
