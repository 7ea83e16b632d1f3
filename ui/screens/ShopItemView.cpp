/*
 * Fills one shop item from the window's catalogue arrays, keeps the cover of its buy button in
 * step with the diamond balance, and carries out the purchase. SetData sets Cost and the labels,
 * then InitMsg attaches the click and the DiamondChange message, which ClearMsg takes off again. A
 * time warp is charged and credited at once in OnClick, while a boost goes through a rewarded ad
 * and is charged in SuccessAD.
 */
#include "ui/screens/ShopItemView.h"

#include "base/AcNumMgr.h"
#include "base/Send.h"
#include "battle/AutoTipGBMgr.h"
#include "engine/text/NumText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyMgr.h"
#include "sdk/AdManager.h"
#include "ui/screens/ShopWindow.h"
#include "ui/screens/WidgetLookup.h"

ShopItemView::ShopItemView(ShopWindow* _window, eng::Node* _itemGo, ShopType _shopType, int _bh)
    : bh(_bh), shopType(_shopType), window_(_window) {
  itemGo.reset(_itemGo);
  btnClick.reset(WidgetLookup::Find<eng::Button>(_itemGo, "BG/btnBuy"));
  txtUp.reset(WidgetLookup::Find<eng::Text>(_itemGo, "BG/txtCount"));
  txtMid.reset(WidgetLookup::Find<eng::Text>(_itemGo, "BG/bg/txtMul"));
  txtBottom.reset(WidgetLookup::Find<eng::Text>(_itemGo, "BG/btnBuy/txtCount"));
  unactive.reset(WidgetLookup::FindNode(_itemGo, "BG/btnBuy/unactive"));
}

// The click listener and the message both hold this object's address, so they must go before it
// does.
ShopItemView::~ShopItemView() { ClearMsg(); }

void ShopItemView::SetData() {
  std::string up, mid;
  if (shopType == ShopType::TimeWarp) {
    Cost = window_->TimeWarpCost[bh];
    // The label shows the income rate of this moment. OnClick works the sum out again, so the
    // money credited follows the rate at the time of the tap.
    up = AcNumMgr::ACNum(ShopWindow::IncomeOf(window_->TimeWarpValue[bh]), false, 3);
    mid = window_->TimeWarpShow[bh];
  } else {
    Cost = window_->BoostCost[bh];
    up = window_->BoostShow[bh];
    mid = "x2";
  }
  if (auto* t = txtUp.get()) t->SetText(up);
  if (auto* t = txtMid.get()) t->SetText(mid);
  if (auto* t = txtBottom.get()) t->SetText(eng::ToText(static_cast<int>(Cost)));
  SetAffordable();
  InitMsg();
}

// Cost must be set first, as SetData does. The comparison is strict: at a price of 55 the cover
// shows with 54 diamonds and goes with exactly 55.
void ShopItemView::SetAffordable() {
  if (eng::Node* n = unactive.get()) n->SetActive(CurrencyMgr::Instance()->Diamond() < Cost);
}

void ShopItemView::OnDiamondChange(const Objs&) { SetAffordable(); }

void ShopItemView::InitMsg() {
  if (auto* b = btnClick.get()) {
    b->onClick.RemoveListeners(this);  // attached once, however often the shop refreshes
    b->onClick.AddListener([this] { OnClick(); }, this);
  }
  Send::RegisterMsg(SendType::DiamondChange, BroadcastCallBack(this, &ShopItemView::OnDiamondChange));
}

void ShopItemView::ClearMsg() {
  if (auto* b = btnClick.get()) b->onClick.RemoveListeners(this);
  Send::UnregisterMsg(SendType::DiamondChange, BroadcastCallBack(this, &ShopItemView::OnDiamondChange));
}

void ShopItemView::Clear() { ClearMsg(); }

void ShopItemView::OnClick() {
  CurrencyMgr* cur = CurrencyMgr::Instance();
  // Checked again at the tap, so a click that comes through while the balance is short brings a
  // tip and spends nothing.
  if (cur->Diamond() < Cost) {
    AutoTipGBMgr::TipAc(0, window_->node());
    return;
  }
  if (shopType == ShopType::TimeWarp) {
    cur->DecreaseDiamond(Cost);
    cur->AddMoney(ShopWindow::IncomeOf(window_->TimeWarpValue[bh]));
    return;
  }
  // A boost costs its diamonds and a watched ad. The diamonds are taken when the ad pays out, so
  // that no ad to show, or an ad closed early, costs the player nothing.
  AdManager* ads = AdManager::Instance();
  if (!ads->IsRewardADReadyForTap()) return;
  ads->ShowRewardAD(
      "DoubleGold", [this] { SuccessAD(); }, nullptr);
}

void ShopItemView::SuccessAD() {
  CurrencyMgr* cur = CurrencyMgr::Instance();
  // The balance may have dropped while the ad played.
  if (cur->Diamond() < Cost) {
    if (window_) AutoTipGBMgr::TipAc(0, window_->node());
    return;
  }
  cur->DecreaseDiamond(Cost);
  // The length goes out in seconds as a double, 43200.0 for the 12h item; no timer is kept here.
  Send::SendMsg(SendType::OpenDoubleIncome, static_cast<double>(window_->BoostValue[bh]));
}
