#include "ui/screens/UpgradePanelProxy.h"

#include "base/CoDelegator.h"
#include "base/Util.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RecycleList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"
#include "progression/UpgradeMgr.h"
#include "ui/screens/UpgradeView.h"

namespace {

// The scroll view measures placed rectangles: place the UI first, as a drawn frame would, so the
// list is right even when nothing was drawn since the window opened (headless runs).
void PlaceUi(eng::Node* n) {
  if (n && n->scene()) eng::UiLayout::Run(*n->scene(), eng::UiLayout::ScreenSize());
}

// One frame after the rows are rebuilt, the tab starts again from its first row.
eng::Routine CoDelay(eng::Weak<eng::ScrollRect> sr) {
  co_await eng::NextFrame{};
  if (eng::ScrollRect* s = sr.get()) {
    PlaceUi(s->node());
    s->SetVerticalNormalizedPosition(1.f);
  }
}

}  // namespace

UpgradePanelProxy::UpgradePanelProxy(eng::Node* _ItemGO, UpgradeType _upgradeType)
    : ItemGO(_ItemGO), upgradeType(_upgradeType) {
  if (!ItemGO) {
    eng::Log::Error("UpgradePanelProxy: no tab node");
    return;
  }
  eng::Node* panel = ItemGO->Find("panel");
  SR = panel ? panel->GetComponent<eng::ScrollRect>() : nullptr;
  circularScroll = panel ? panel->GetComponent<eng::RecycleList>() : nullptr;
  viewTemplate = ItemGO->Find("panel/upgrades/upgrade");
  scrollRef_.reset(SR);
  if (!SR || !circularScroll || !viewTemplate) {
    eng::Log::Error("UpgradePanelProxy: tab " + ItemGO->name() + " lacks its list (panel, panel/upgrades/upgrade)");
    return;
  }
  // Rows scroll out of sight at the edges of the view.
  Util::AddMissingComponent<eng::RectMask>(panel);
  circularScroll->SetScrollRect(SR);
  circularScroll->SetItemTemplate(viewTemplate);
  circularScroll->SetItemCallback([this](eng::Node* cell, int id) { ScrollCallBack(cell, id); });
  viewTemplate->SetActive(false);
}

void UpgradePanelProxy::SetData() {
  infoList = UpgradeMgr::Instance()->GetTypeList(upgradeType);
  if (!circularScroll) return;
  PlaceUi(ItemGO);
  circularScroll->ShowCount(static_cast<int>(infoList.size()));
  circularScroll->RefreshVisible();
  CoDelegator::StartRoutine(CoDelay(scrollRef_));
}

void UpgradePanelProxy::OnOpen() {
  // Shown first, so that the list measures its view on screen.
  if (ItemGO) ItemGO->SetActive(true);
  SetData();
}

void UpgradePanelProxy::OnClose() {
  if (ItemGO) ItemGO->SetActive(false);
}

void UpgradePanelProxy::ScrollCallBack(eng::Node* cell, int ID) {
  if (!cell) return;
  if (ID < 1 || ID > static_cast<int>(infoList.size())) {
    cell->SetActive(false);
    return;
  }
  UpgradeView* view = Util::AddMissingComponent<UpgradeView>(cell);
  view->SetData(cell, infoList[static_cast<size_t>(ID - 1)]);
}

void UpgradePanelProxy::RefreshList() {
  if (circularScroll) circularScroll->RefreshVisible();
}
