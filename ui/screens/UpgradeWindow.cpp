/*
 * Connects two upgrade tabs to their title buttons and to the balance messages. InitCtrl builds
 * both tabs and has to run before opening or closing, since those methods use them unchecked.
 * InitMsg and ClearMsg attach and release the same listeners, and DicTitles leads a tapped title
 * to its tab.
 */
#include "ui/screens/UpgradeWindow.h"

#include "base/Send.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "ui/WindowMgr.h"

// The tabs, the close button and DicTitles are not copied; the clone gets its own from InitCtrl.
UpgradeWindow::UpgradeWindow(const UpgradeWindow& other)
    : BaseWindowWrapper<UpgradeWindow>(other), UpgradeWindowSettings(other) {}

UpgradeWindow::~UpgradeWindow() = default;

void UpgradeWindow::InitCtrl() {
  eng::Node* close = node()->Find("Root/BG/btnClose");
  btnClose = close ? close->GetComponent<eng::Button>() : nullptr;
  if (!btnClose) eng::Log::Warning("UpgradeWindow: no close button at Root/BG/btnClose");
  common = InitProxy("Root/BG/Common", "Root/BG/btnCommon", UpgradeType::Common);
  epic = InitProxy("Root/BG/Epic", "Root/BG/btnEpic", UpgradeType::Epic);
}

// DicTitles keeps a plain pointer to the tab. It stays valid when the unique_ptr is moved out, but
// only while common and epic keep their objects. A tab without a title button is still built, yet
// cannot be selected by a tap.
std::unique_ptr<UpgradePanelProxy> UpgradeWindow::InitProxy(const char* itemPath, const char* btnPath,
                                                            UpgradeType type) {
  auto proxy = std::make_unique<UpgradePanelProxy>(node()->Find(itemPath), type);
  eng::Node* title = node()->Find(btnPath);
  eng::Button* btn = title ? title->GetComponent<eng::Button>() : nullptr;
  if (btn)
    DicTitles.emplace_back(btn, proxy.get());
  else
    eng::Log::Warning(std::string("UpgradeWindow: no tab button at ") + btnPath);
  return proxy;
}

void UpgradeWindow::OnOpen() {
  common->OnOpen();
  epic->OnClose();
  BaseWindowWrapper<UpgradeWindow>::OnOpen();
}

void UpgradeWindow::OnClose() {
  common->OnClose();
  epic->OnClose();
  BaseWindowWrapper<UpgradeWindow>::OnClose();
}

void UpgradeWindow::InitMsg() {
  if (btnClose) btnClose->onClick.AddListener([this] { OnCloseClick(); }, this);
  Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(this, &UpgradeWindow::GoldChange));
  Send::RegisterMsg(SendType::DiamondChange, BroadcastCallBack(this, &UpgradeWindow::DiamondChange));
  for (auto& [btn, tab] : DicTitles) {
    eng::Button* title = btn;
    btn->onClick.AddListener([this, title] { OnTitleClick(title); }, this);
  }
}

void UpgradeWindow::ClearMsg() {
  if (btnClose) btnClose->onClick.RemoveListeners(this);
  Send::UnregisterMsg(SendType::MoneyChange, BroadcastCallBack(this, &UpgradeWindow::GoldChange));
  Send::UnregisterMsg(SendType::DiamondChange, BroadcastCallBack(this, &UpgradeWindow::DiamondChange));
  // The tab buttons are bound on every open, so they are released on every close too (or each
  // reopening would add one more call per tap).
  for (auto& [btn, tab] : DicTitles) btn->onClick.RemoveListeners(this);
}

void UpgradeWindow::OnTitleClick(eng::Button* btnTitle) {
  // Every other tab is closed, so one shows at a time. Tapping the current title reloads that tab
  // and returns it to the top.
  for (auto& [btn, tab] : DicTitles) {
    if (btn == btnTitle)
      tab->OnOpen();
    else
      tab->OnClose();
  }
}

// Redraws the visible rows in place; unlike SetData it neither reloads the list nor moves the
// scroll position.
void UpgradeWindow::GoldChange(const Objs&) { common->RefreshList(); }

void UpgradeWindow::DiamondChange(const Objs&) { epic->RefreshList(); }

void UpgradeWindow::OnCloseClick() { WindowMgr::Instance()->CloseWindow(windowName()); }
