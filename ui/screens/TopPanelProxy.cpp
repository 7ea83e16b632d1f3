/*
 * Drives the top panel: it finds the buttons, gives the left column's nodes to three sub-panels,
 * and turns broadcast messages and taps into visibility changes and opened windows. Building the
 * object only sets the first visibility. OnOpen then fills the sub-panels and attaches the click
 * listeners and message handlers, and OnClose undoes this. The open_ flag pairs the two, so
 * closing a panel that is not open does nothing.
 */
#include "ui/screens/TopPanelProxy.h"

#include "base/Send.h"
#include "base/Util.h"
#include "battle/CulMgr.h"
#include "battle/RoadMgr.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "progression/CurrencyMgr.h"
#include "ui/WindowMgr.h"

// The sub-panels are created even when their node is not found, so the other methods call them
// without a null check; the buttons are checked at each use instead. InitView must stay last
// because it already uses the sub-panels.
TopPanelProxy::TopPanelProxy(eng::Node* _itemGO) : ItemGO(_itemGO), Trans(_itemGO) {
  btnSpin.reset(Util::GetChildControl<eng::Button>(_itemGO, "btnSpin"));
  btnNewFloor.reset(Util::GetChildControl<eng::Button>(_itemGO, "btnNewFloor"));
  btnMultiple.reset(Util::GetChildControl<eng::Button>(_itemGO, "btnMultiple"));
  btnStats.reset(Util::GetChildControl<eng::Button>(_itemGO, "btnStats"));
  timePanelProxy = std::make_unique<TimePanelProxy>(_itemGO ? _itemGO->Find("LeftPanel/TimeProgress") : nullptr);
  ceoPanelProxy = std::make_unique<CEOPanelProxy>(_itemGO ? _itemGO->Find("LeftPanel/CEO") : nullptr);
  tipPanelProxy = std::make_unique<TipPanelProxy>(_itemGO ? _itemGO->Find("LeftPanel/Tip") : nullptr);
  InitView();
}

// The listeners and handlers hold this pointer, so a panel destroyed while open has to drop them
// first. After an explicit OnClose the call returns at once.
TopPanelProxy::~TopPanelProxy() { OnClose(); }

void TopPanelProxy::InitView() {
  if (RoadMgr::Instance()->RoadFLV() == -1) {
    ShowFeatureButtons(false);
  } else {
    // The world's ShowButton went out before this screen existed; the timer column, hidden
    // until that message, must still show for a world with floors.
    timePanelProxy->SetView(true);
  }
}

// The new-floor button is left out on purpose of this switch: ChangeNewFloor and the button's own
// click decide whether it shows.
void TopPanelProxy::ShowFeatureButtons(bool b) {
  if (eng::Button* x = btnMultiple.get()) Util::SetActive(x->node(), b);
  if (eng::Button* x = btnSpin.get()) Util::SetActive(x->node(), b);
  if (eng::Button* x = btnStats.get()) Util::SetActive(x->node(), b);
  timePanelProxy->SetView(b);
  ceoPanelProxy->SetView(b);
  tipPanelProxy->SetView(b);
}

void TopPanelProxy::OnOpen() {
  tipPanelProxy->SetData();
  ceoPanelProxy->SetData();
  timePanelProxy->SetData();
  if (eng::Button* b = btnSpin.get()) b->onClick.AddListener([this] { OnBtnSpinClick(); }, this);
  if (eng::Button* b = btnMultiple.get()) b->onClick.AddListener([this] { OnBtnMultipleClick(); }, this);
  if (eng::Button* b = btnNewFloor.get()) b->onClick.AddListener([this] { OnBtnNewFloorClick(); }, this);
  if (eng::Button* b = btnStats.get()) b->onClick.AddListener([this] { OnBtnStatsClick(); }, this);
  Send::RegisterMsg(SendType::ShowTopPanel, BroadcastCallBack(this, &TopPanelProxy::OnShowTopPanel));
  Send::RegisterMsg(SendType::HideTopPanel, BroadcastCallBack(this, &TopPanelProxy::OnHideTopPanel));
  Send::RegisterMsg(SendType::ShowButton, BroadcastCallBack(this, &TopPanelProxy::OnShowButtonClick));
  open_ = true;
}

void TopPanelProxy::OnClose() {
  if (!open_) return;
  open_ = false;
  tipPanelProxy->ClearData();
  ceoPanelProxy->ClearData();
  timePanelProxy->ClearData();
  for (auto* b : {btnSpin.get(), btnMultiple.get(), btnNewFloor.get(), btnStats.get()})
    if (b) b->onClick.RemoveListeners(this);
  // Each handler is named by the same object and method as in OnOpen, so a message added there
  // needs its counterpart here.
  Send::UnregisterMsg(SendType::ShowTopPanel, BroadcastCallBack(this, &TopPanelProxy::OnShowTopPanel));
  Send::UnregisterMsg(SendType::HideTopPanel, BroadcastCallBack(this, &TopPanelProxy::OnHideTopPanel));
  Send::UnregisterMsg(SendType::ShowButton, BroadcastCallBack(this, &TopPanelProxy::OnShowButtonClick));
}

void TopPanelProxy::Update() { timePanelProxy->Update(); }

void TopPanelProxy::ChangeNewFloor(bool active) {
  int next = RoadMgr::Instance()->RoadFLV() + 1;
  // With RoadFLV at -1, next is 0, the lowest floor accepted. At 9 it would be 10, and the call
  // returns with the button unchanged.
  if (next < 0 || next > 9) return;
  eng::Button* b = btnNewFloor.get();
  if (!b) return;
  double price = CulMgr::Instance()->GetRoadUnLockMoney(next);
  // At a price of 500, a balance of 500 shows the button and 499 hides it; with active false it is
  // hidden at any balance.
  Util::SetActive(b->node(), active && CurrencyMgr::Instance()->Money() >= price);
}

// A message without arguments counts as false and hides the buttons and the left column.
void TopPanelProxy::OnShowButtonClick(const Objs& objs) { ShowFeatureButtons(!objs.empty() && objs[0].ToBool()); }

void TopPanelProxy::OnShowTopPanel(const Objs&) { Util::SetActive(ItemGO.get(), true); }

void TopPanelProxy::OnHideTopPanel(const Objs&) { Util::SetActive(ItemGO.get(), false); }

void TopPanelProxy::OnBtnSpinClick() { WindowMgr::Instance()->OpenWindow("SpinWindow"); }

void TopPanelProxy::OnBtnMultipleClick() { WindowMgr::Instance()->OpenWindow("ShopWindow"); }

void TopPanelProxy::OnBtnStatsClick() { WindowMgr::Instance()->OpenWindow("StatsWindow"); }

void TopPanelProxy::OnBtnNewFloorClick() {
  Send::SendMsg(SendType::CameraToLastLockFloor);
  // Hidden as soon as it is used; a later ChangeNewFloor call decides whether it comes back.
  if (eng::Button* b = btnNewFloor.get()) Util::SetActive(b->node(), false);
}

void TopPanelProxy::ShowBtn(bool isShow) { Util::SetActive(ItemGO.get(), isShow); }
