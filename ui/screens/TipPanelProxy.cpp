/*
 * Listens for ShowTip messages and gives each valid tip a button, reusing a hidden one or cloning
 * the template. The column's height follows the number of showing buttons, so RefreshHeight has to
 * run after each change of isShow: ShowTip does it here, and TipBtnView calls back after a tap.
 * SetData starts the listening and ClearData ends it.
 */
#include "ui/screens/TipPanelProxy.h"

#include "base/Send.h"
#include "base/Util.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "progression/TipInfo.h"

TipPanelProxy::TipPanelProxy(eng::Node* _itemGO) : ItemGO(_itemGO) {
  if (_itemGO) {
    rectTr.reset(_itemGO->GetComponent<eng::RectTransform>());
    gridLayout.reset(_itemGO->GetComponent<eng::GridLayoutGroup>());
    templateView.reset(_itemGO->Find("tip"));
  }
  Util::SetActive(templateView.get(), false);
}

TipPanelProxy::~TipPanelProxy() { ClearData(); }

void TipPanelProxy::SetView(bool active) { Util::SetActive(ItemGO.get(), active); }

void TipPanelProxy::SetData() {
  RefreshHeight();
  Send::RegisterMsg(SendType::ShowTip, BroadcastCallBack(this, &TipPanelProxy::ShowTip));
  registered_ = true;
}

void TipPanelProxy::ClearData() {
  // The destructor calls this too, so a call without a registration has to do nothing.
  if (!registered_) return;
  registered_ = false;
  Send::UnregisterMsg(SendType::ShowTip, BroadcastCallBack(this, &TipPanelProxy::ShowTip));
}

void TipPanelProxy::ShowTip(const Objs& objs) {
  if (objs.empty()) return;
  const auto* tip = objs[0].Ptr<std::shared_ptr<TipInfo>>();
  if (!tip || !*tip) {
    objs[0].As<std::shared_ptr<TipInfo>>();  // logs the wrong argument type
    return;
  }
  if (TipBtnView* view = GetTipView()) view->Show(*tip);
  RefreshHeight();
}

TipBtnView* TipPanelProxy::GetTipView() {
  TipBtnView* free = nullptr;
  // The loop does not stop at the first match, so the last free button in the list is used.
  for (auto& v : viewList)
    if (!v->isShow) free = v.get();
  if (free) return free;
  eng::Node* tmpl = templateView.get();
  eng::Scene* scene = tmpl ? tmpl->scene() : nullptr;
  if (!tmpl || !scene) return nullptr;
  eng::Node* clone = scene->Instantiate(*tmpl, tmpl->parent());
  viewList.push_back(std::make_unique<TipBtnView>(this, clone));
  return viewList.back().get();
}

void TipPanelProxy::RefreshHeight() {
  int count = 0;
  for (auto& v : viewList)
    if (v->isShow) ++count;
  // activeCount starts at -1, so the first call gets past this even with no button showing.
  if (count == activeCount) return;
  activeCount = count;
  eng::RectTransform* rt = rectTr.get();
  eng::GridLayoutGroup* grid = gridLayout.get();
  if (!rt || !grid) return;
  // Only the height changes: cells 100 high with a spacing of 10 and 3 buttons give 330.
  rt->SetSizeDelta(eng::Vec2(rt->sizeDelta().x, (grid->cellSize.y + grid->spacing.y) * static_cast<float>(count)));
}
