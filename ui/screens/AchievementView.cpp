/*
 * Fills one list cell from an achievement and handles its claim button. SetData wires the widgets
 * on first use, rewrites the fixed texts if needed and then calls Refresh for the parts that
 * change with progress. A successful claim goes to the data object first and then to the window,
 * which shows the reward and refreshes the list.
 */
#include "ui/screens/AchievementView.h"
#include "base/Lang.h"
#include "battle/AutoTipGBMgr.h"

#include "engine/text/NumText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/AchievementData.h"
#include "refdata/RefAchievement.h"
#include "ui/screens/AchievementWindow.h"
#include "ui/screens/WidgetLookup.h"

void AchievementView::Init(eng::Node* cell) {
  // Guards against adding the click listener twice when a recycled cell is handed new data.
  if (inited_ || !cell) return;
  inited_ = true;
  txtReward.reset(WidgetLookup::Find<eng::Text>(cell, "BG/Top/txtReward"));
  txtDesc.reset(WidgetLookup::Find<eng::Text>(cell, "BG/txtDesc"));
  txtFill.reset(WidgetLookup::Find<eng::Text>(cell, "BG/fillBg/Text"));
  imgFill.reset(WidgetLookup::Find<eng::Image>(cell, "BG/fillBg/fill"));
  imgComplete.reset(WidgetLookup::Find<eng::Image>(cell, "BG/imgComplete"));
  btnComplete.reset(WidgetLookup::Find<eng::Button>(cell, "BG/btnGet"));
  unActive.reset(WidgetLookup::Find<eng::Image>(cell, "BG/btnGet/unActive"));
  if (auto* b = btnComplete.get()) b->onClick.AddListener([this] { OnCompleteClick(); }, this);
}

void AchievementView::OnDestroy() {
  // The listener captures this, so it must go before the view does.
  if (auto* b = btnComplete.get()) b->onClick.RemoveListeners(this);
}

void AchievementView::SetData(eng::Node* cell, std::shared_ptr<AchievementData> _data) {
  Init(cell);
  data = std::move(_data);
  if (!data || !data->refAchievement) {
    ClearData();
    return;
  }
  const RefAchievement& row = *data->refAchievement;
  // The texts depend on both row and language, so a change in either rewrites them; scrolling back
  // to the same row skips the work.
  if (row.Index != achievementID || static_cast<int>(Lang::Current()) != textLanguage) {
    textLanguage = static_cast<int>(Lang::Current());
    achievementID = row.Index;
    if (auto* t = txtReward.get()) t->SetText(Lang::Format("ach.profit", row.Profit));
    if (auto* t = txtDesc.get()) t->SetText(eng::Format(Lang::Pick(row.Desc, row.DescZh), data->GetCondition()));
  }
  Refresh();
  if (cell) cell->SetActive(true);
}

void AchievementView::Refresh() {
  if (!data) return;
  const int cur = data->CurValue();
  const int cond = data->GetCondition();
  const AchievementState state = data->State();
  // With 30 of 50 reached, the text is "30/50" and the bar fills to 0.6.
  if (auto* t = txtFill.get()) t->SetText(eng::ToText(cur) + "/" + eng::ToText(cond));
  // A goal of 0 is reached from the start.
  if (auto* i = imgFill.get()) i->SetFillAmount(cond > 0 ? static_cast<float>(cur) / static_cast<float>(cond) : 1.f);
  if (auto* i = imgComplete.get()) i->node()->SetActive(state == AchievementState::Complete);
  // The button shows only in the Doing state, and the cover over it is lifted once the current
  // value reaches the goal.
  if (auto* b = btnComplete.get()) b->node()->SetActive(state == AchievementState::Doing);
  if (auto* i = unActive.get()) i->node()->SetActive(state != AchievementState::Doing || cur < cond);
}

void AchievementView::OnCompleteClick() {
  // The state is checked again at the tap, so an achievement that is already complete cannot be
  // claimed twice.
  if (!data || data->State() != AchievementState::Doing) return;
  if (data->CurValue() < data->GetCondition()) {
    // Not reached: say how far it is instead of ignoring the tap.
    if (AchievementWindow* win = AchievementWindow::Instance())
      AutoTipGBMgr::TipAc(0, Lang::Format("claim.notYet", data->CurValue(), data->GetCondition()), win->node());
    return;
  }
  // Read before Complete, so the amount shown does not depend on what that call changes.
  const float profit = data->refAchievement ? data->refAchievement->Profit : 0.f;
  data->Complete();
  if (AchievementWindow* win = AchievementWindow::Instance()) win->ShowComplete(profit);
}

void AchievementView::ClearData() {
  // achievementID is kept, so the texts remain valid if the same row returns.
  data.reset();
  if (node()) node()->SetActive(false);
}
