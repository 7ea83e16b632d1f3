/*
 * Fills the hire panel and a column of CEO cards from CEOMgr's infoList. RefreshList runs before
 * each opening and on a CEOUpgrade message, rewriting cards, grid height and hire price; a
 * DiamondChange message only works out again which buttons are grey. Cards are cloned from a
 * hidden template on demand and kept in viewList, where card i belongs to infoList entry i. A hire
 * finds the CEO to reveal by comparing levels before and after RandomHire.
 */
#include "ui/screens/CEOWindow.h"

#include <vector>
#include "base/Lang.h"

#include "base/AcNumMgr.h"
#include "base/Send.h"
#include "battle/AutoTipGBMgr.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/CEOInfo.h"
#include "progression/CEOMgr.h"
#include "ui/screens/RewardCardWindow.h"
#include "ui/screens/WidgetLookup.h"

void CEOWindow::InitCtrl() {
  eng::Node* n = node();
  btnClose.reset(WidgetLookup::Find<eng::Button>(n, "Root/BG/btnClose"));
  hire.reset(WidgetLookup::FindNode(n, "Root/BG/hire"));
  txtHireCost.reset(WidgetLookup::Find<eng::Text>(hire.get(), "btnHire/txtCount"));
  btnHire.reset(WidgetLookup::Find<eng::Button>(hire.get(), "btnHire"));
  hireGray.reset(WidgetLookup::FindNode(hire.get(), "btnHire/unactive"));
  ceoTemplate.reset(WidgetLookup::FindNode(n, "Root/BG/CEOBG/CEOS/CEO"));
  // Kept only as the source for Instantiate; being inactive, it is left out of FitList's count of
  // shown cards.
  if (eng::Node* t = ceoTemplate.get()) t->SetActive(false);
}

void CEOWindow::OnPreOpen() { RefreshList(); }

void CEOWindow::InitMsg() {
  if (auto* b = btnClose.get()) b->onClick.AddListener([this] { OnCloseClick(); }, this);
  if (auto* b = btnHire.get()) b->onClick.AddListener([this] { OnHireClick(); }, this);
  Send::RegisterMsg(SendType::CEOUpgrade, BroadcastCallBack(this, &CEOWindow::CEOUpgrade));
  Send::RegisterMsg(SendType::DiamondChange, BroadcastCallBack(this, &CEOWindow::DiamondChange));
}

void CEOWindow::ClearMsg() {
  if (auto* b = btnClose.get()) b->onClick.RemoveListeners(this);
  if (auto* b = btnHire.get()) b->onClick.RemoveListeners(this);
  Send::UnregisterMsg(SendType::CEOUpgrade, BroadcastCallBack(this, &CEOWindow::CEOUpgrade));
  Send::UnregisterMsg(SendType::DiamondChange, BroadcastCallBack(this, &CEOWindow::DiamondChange));
}

void CEOWindow::CEOUpgrade(const Objs&) { RefreshList(); }

void CEOWindow::DiamondChange(const Objs&) { SetAffordable(); }

void CEOWindow::SetAffordable() {
  if (eng::Node* n = hireGray.get()) n->SetActive(!CEOMgr::Instance()->CanHire(0));
  for (auto& view : viewList)
    if (view->ceoInfo) view->SetAffordable();
}

void CEOWindow::RefreshList() {
  CEOMgr* mgr = CEOMgr::Instance();
  const auto& ceos = mgr->infoList;
  eng::Node* tmpl = ceoTemplate.get();
  // Cards are reused and cloned only when the list outgrows them: with 3 cards and 5 CEOs, i = 3
  // and i = 4 each add one.
  for (size_t i = 0; i < ceos.size(); ++i) {
    if (i >= viewList.size()) {
      if (!tmpl || !node()->scene()) break;
      eng::Node* row = node()->scene()->Instantiate(*tmpl, tmpl->parent());
      row->SetName("CEO" + std::to_string(i));
      viewList.push_back(std::make_shared<CEOView>(row));
    }
    viewList[i]->SetData(ceos[i].get());
  }
  // Surplus cards are cleared, not destroyed, so that they can be filled again if the list grows.
  for (size_t i = ceos.size(); i < viewList.size(); ++i) viewList[i]->Clear();
  // Has to follow the two loops above, because it counts the cards that are active by then.
  FitList();
  if (eng::Node* h = hire.get()) h->SetActive(mgr->HasCEOLock());
  if (auto* t = txtHireCost.get()) {
    // With no hires counted the price is 0 and the free text shows; with 3 it is 60.
    const double price = 20.0 * mgr->HireCount();
    t->SetText(price >= 1.0 ? AcNumMgr::ACNum(price, false, 3) : Lang::Get("price.free"));
  }
  if (eng::Node* n = hireGray.get()) n->SetActive(!mgr->CanHire(0));
}

void CEOWindow::FitList() {
  // The cards stack in a grid inside a scroll view: the grid grows with the cards shown, so that
  // all of them can be scrolled to.
  eng::Node* tmpl = ceoTemplate.get();
  eng::Node* list = tmpl ? tmpl->parent() : nullptr;
  auto* grid = list ? list->GetComponent<eng::GridLayoutGroup>() : nullptr;
  auto* rect = list ? list->GetComponent<eng::RectTransform>() : nullptr;
  if (!grid || !rect) return;
  int shown = 0;
  for (auto& c : list->children())
    if (c->activeSelf()) ++shown;
  const float rows = static_cast<float>(shown);
  // Spacing lies only between rows: 3 cards of height 100 with spacing 10 give 320 plus both
  // paddings. Without the check on shown, an empty list would subtract one spacing.
  const float height =
      grid->padding.z + grid->padding.w + rows * grid->cellSize.y + (shown > 0 ? (rows - 1.f) * grid->spacing.y : 0.f);
  rect->SetSizeDelta(eng::Vec2(rect->sizeDelta().x, height));
}

void CEOWindow::OnHireClick() {
  CEOMgr* mgr = CEOMgr::Instance();
  if (!mgr->CanHire(0)) {
    AutoTipGBMgr::TipAc(0, Lang::Get("tip.noDiamond"), node());
    return;
  }
  // The levels are copied before the hire because RandomHire changes the infos in place; a null
  // entry counts as level 0.
  std::vector<int> before;
  for (const auto& info : mgr->infoList) before.push_back(info ? info->Lv() : 0);
  mgr->RandomHire(false);
  // The reveal: who joined, or who got a level, and what they give now.
  for (size_t i = 0; i < mgr->infoList.size() && i < before.size(); ++i) {
    const CEOInfo* info = mgr->infoList[i].get();
    // The first entry whose level moved is the one revealed. From 0 to 1 it has joined, from 2 to
    // 3 it was promoted.
    if (!info || info->Lv() == before[i]) continue;
    Reveal(*info, before[i] == 0);
    break;
  }
}

void CEOWindow::Reveal(const CEOInfo& info, bool joined) {
  RewardCard card;
  card.title = Lang::Get(joined ? "ceo.cardHired" : "ceo.cardPromoted");
  card.icon = info.GetCEOIcon();
  card.headline = Lang::Format(joined ? "ceo.hired" : "ceo.promoted", info.GetName(), info.Lv());
  card.detail = CEOView::SkillLines(info);
  card.closeAfter = kRevealSeconds;
  RewardCardWindow::Show(std::move(card));
}

void CEOWindow::OnCloseClick() { CloseThis(); }
