/*
 * Shows the achievements in a recycled scrolling list, with a panel that confirms a claim.
 * InitCtrl finds the widgets and sets up the list, and OnOpen loads the data and sets the item
 * count. The list then calls ScrollCallBack to fill its cells. A claim made in a cell comes back
 * through ShowComplete, and the panel's OK button hides it and requests an interstitial ad.
 */
#include "ui/screens/AchievementWindow.h"
#include "base/Lang.h"

#include "base/Util.h"
#include "engine/text/NumText.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecycleList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progression/AchievementData.h"
#include "progression/AchievementMgr.h"
#include "sdk/AdManager.h"
#include "ui/screens/AchievementView.h"
#include "ui/screens/WidgetLookup.h"

void AchievementWindow::InitCtrl() {
  eng::Node* n = node();
  btnClose.reset(WidgetLookup::Find<eng::Button>(n, "Root/BG/btnClose"));
  achievementTemplate.reset(WidgetLookup::FindNode(n, "Root/BG/achievementBg/Scroll/achievements/achievement"));
  eng::Node* scroll = WidgetLookup::FindNode(n, "Root/BG/achievementBg/Scroll");
  SR.reset(WidgetLookup::Find<eng::ScrollRect>(n, "Root/BG/achievementBg/Scroll"));
  if (scroll) {
    // Reuses a list component already on the node, so running this again does not stack a second
    // one.
    eng::RecycleList* list = Util::AddMissingComponent<eng::RecycleList>(scroll);
    list->SetScrollRect(SR.get());
    list->SetItemTemplate(achievementTemplate.get());
    list->SetItemCallback([this](eng::Node* cell, int id) { ScrollCallBack(cell, id); });
    circularScroll.reset(list);
  }
  completePanel.reset(WidgetLookup::FindNode(n, "Root/Complete"));
  txtTip.reset(WidgetLookup::Find<eng::Text>(n, "Root/Complete/txtTip"));
  btnOK.reset(WidgetLookup::Find<eng::Button>(n, "Root/Complete/btnOK"));
  // The template only serves as the model for cells, so it is not shown itself.
  if (eng::Node* t = achievementTemplate.get()) t->SetActive(false);
  if (eng::Node* p = completePanel.get()) p->SetActive(false);
}

void AchievementWindow::OnOpen() {
  dataList = AchievementMgr::Instance()->GetDataList();
  if (auto* list = circularScroll.get()) {
    list->ShowCount(static_cast<int>(dataList.size()));
    // Visible cells are refilled explicitly, because progress may have changed while the item
    // count stayed the same.
    list->RefreshVisible();
  }
  StartRoutine(CoDelay());
}

eng::Routine AchievementWindow::CoDelay() {
  // The scroll to the start waits one frame after the list is filled.
  co_await eng::NextFrame{};
  if (auto* list = circularScroll.get()) list->ScrollTo(0.f);
}

void AchievementWindow::InitMsg() {
  if (auto* b = btnClose.get()) b->onClick.AddListener([this] { OnCloseClick(); }, this);
  if (auto* b = btnOK.get()) b->onClick.AddListener([this] { OnOKClick(); }, this);
}

// Removes by owner what InitMsg added; the two must stay paired or a reopened window would react
// twice to one tap.
void AchievementWindow::ClearMsg() {
  if (auto* b = btnClose.get()) b->onClick.RemoveListeners(this);
  if (auto* b = btnOK.get()) b->onClick.RemoveListeners(this);
}

void AchievementWindow::ScrollCallBack(eng::Node* cell, int ID) {
  if (!cell) return;
  AchievementView* view = Util::AddMissingComponent<AchievementView>(cell);
  // IDs count from 1: with three entries, ID 1 reads index 0 and ID 3 reads index 2, while 0 and 4
  // clear the cell.
  if (ID < 1 || ID > static_cast<int>(dataList.size())) {
    view->ClearData();
    return;
  }
  view->SetData(cell, dataList[static_cast<size_t>(ID - 1)]);
}

void AchievementWindow::ShowComplete(float profit) {
  if (auto* t = txtTip.get()) t->SetText(Lang::Format("ach.profit", profit));
  if (eng::Node* p = completePanel.get()) p->SetActive(true);
  // Refills the visible cells so the claimed one swaps its button for the done mark.
  if (auto* list = circularScroll.get()) list->RefreshVisible();
}

void AchievementWindow::OnOKClick() {
  if (eng::Node* p = completePanel.get()) p->SetActive(false);
  AdManager::Instance()->ShowInterstitialAD();
}

void AchievementWindow::OnCloseClick() { CloseThis(); }
