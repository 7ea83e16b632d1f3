/*
 * Keeps a list of rows in step with the current missions and holds it still while a collected row
 * slides away. Value messages lead to RefreshList; a completion message sets inAnim and asks the
 * rows to slide, and the row that did calls CheckAnim, which clears the flag and refreshes.
 */
#include "ui/screens/MissionWindow.h"

#include "base/Send.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "progression/MissionInfo.h"
#include "progression/MissionMgr.h"
#include "ui/screens/WidgetLookup.h"

void MissionWindow::InitCtrl() {
  btnClose.reset(WidgetLookup::Find<eng::Button>(node(), "Root/BG/btnClose"));
  missionTemplate.reset(WidgetLookup::FindNode(node(), "Root/BG/missions/mission"));
  // The template is only a pattern for clones and stays hidden; SetData switches each clone on.
  if (eng::Node* t = missionTemplate.get()) t->SetActive(false);
}

void MissionWindow::OnPreOpen() { RefreshList(); }

void MissionWindow::InitMsg() {
  if (auto* b = btnClose.get()) b->onClick.AddListener([this] { OnCloseClick(); }, this);
  Send::RegisterMsg(SendType::MissionValueChange, BroadcastCallBack(this, &MissionWindow::MissionValueChange));
  Send::RegisterMsg(SendType::MissionComplete, BroadcastCallBack(this, &MissionWindow::MissionComplete));
}

void MissionWindow::ClearMsg() {
  if (auto* b = btnClose.get()) b->onClick.RemoveListeners(this);
  Send::UnregisterMsg(SendType::MissionValueChange, BroadcastCallBack(this, &MissionWindow::MissionValueChange));
  Send::UnregisterMsg(SendType::MissionComplete, BroadcastCallBack(this, &MissionWindow::MissionComplete));
}

void MissionWindow::MissionValueChange(const Objs&) { RefreshList(); }

void MissionWindow::MissionComplete(const Objs& objs) {
  if (objs.empty()) return;
  const int slot = objs[0].ToInt();
  // Set before the rows are asked to slide: a slide that ends at once clears the flag, and setting
  // it afterwards would leave the window locked.
  inAnim = true;
  // Copy: a row's slide may end at once and refresh the list under us.
  auto rows = viewList;
  bool sliding = false;
  // CheckComplete stands first in the expression so that it runs for each row even after one has
  // matched.
  for (auto& view : rows) sliding = view->CheckComplete(slot) || sliding;
  // No row of ours showed that slot: nothing slides, so nothing would ever unlock the window.
  if (!sliding) CheckAnim();
}

void MissionWindow::RefreshList() {
  if (inAnim) return;
  const auto& missions = MissionMgr::Instance()->CurMissionList;
  eng::Node* tmpl = missionTemplate.get();
  for (size_t i = 0; i < missions.size(); ++i) {
    if (i >= viewList.size()) {
      if (!tmpl || !node()->scene()) break;
      eng::Node* row = node()->scene()->Instantiate(*tmpl, tmpl->parent());
      row->SetName("mission" + std::to_string(i));
      viewList.push_back(std::make_shared<MissionView>(this, row));
    }
    viewList[i]->SetData(missions[i]);
  }
  // Rows are never destroyed when the list shrinks, only emptied and hidden for later use.
  for (size_t i = missions.size(); i < viewList.size(); ++i) viewList[i]->ClearData();
}

void MissionWindow::CheckAnim() {
  // RefreshList does nothing while the flag is set, so it must be cleared first.
  inAnim = false;
  RefreshList();
}

void MissionWindow::OnCloseClick() {
  if (inAnim) return;
  CloseThis();
}
