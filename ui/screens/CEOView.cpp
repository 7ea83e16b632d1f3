/*
 * Fills one CEO card and handles its upgrade button. SetData keeps the CEO's Index beside the
 * pointer, and later steps go through Live, which looks the entry up again by that index, so a
 * refresh or a tap works on what CEOMgr holds now. Clear drops both and hides the card.
 */
#include "ui/screens/CEOView.h"
#include "base/Lang.h"

#include "base/AcNumMgr.h"
#include "battle/AutoTipGBMgr.h"
#include "engine/text/NumText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CEOInfo.h"
#include "progression/CEOMgr.h"
#include "ui/screens/CEOWindow.h"
#include "ui/screens/WidgetLookup.h"

CEOView::CEOView(eng::Node* _go) {
  go.reset(_go);
  imgIcon.reset(WidgetLookup::Find<eng::Image>(_go, "BG/icon"));
  txtLv.reset(WidgetLookup::Find<eng::Text>(_go, "BG/Text"));
  txtTitle.reset(WidgetLookup::Find<eng::Text>(_go, "BG/Text (1)"));
  txtDesc.reset(WidgetLookup::Find<eng::Text>(_go, "BG/Text (2)"));
  txtCost.reset(WidgetLookup::Find<eng::Text>(_go, "BG/btnCollect/txtCount"));
  btnUpgrade.reset(WidgetLookup::Find<eng::Button>(_go, "BG/btnCollect"));
  imgLock.reset(WidgetLookup::Find<eng::Image>(_go, "unactive"));
  btnGray.reset(WidgetLookup::FindNode(_go, "BG/btnCollect/unactive"));
  if (auto* b = btnUpgrade.get()) b->onClick.AddListener([this] { OnUpgradeClick(); }, this);
}

CEOView::~CEOView() {
  if (auto* b = btnUpgrade.get()) b->onClick.RemoveListeners(this);
}

// Index 0 stands for no CEO: the result is then null and callers return without touching the
// widgets.
CEOInfo* CEOView::Live() {
  ceoInfo = ceoIndex_ != 0 ? CEOMgr::Instance()->GetInfo(ceoIndex_) : nullptr;
  return ceoInfo;
}

void CEOView::SetData(CEOInfo* _ceoInfo) {
  ceoInfo = _ceoInfo;
  ceoIndex_ = ceoInfo && ceoInfo->refCEO ? ceoInfo->refCEO->Index : 0;
  if (ceoInfo) WidgetLookup::SetSprite(imgIcon.get(), ceoInfo->GetCEOIcon(), "UI", false);
  if (eng::Node* n = go.get()) n->SetActive(true);
  Refresh();
}

void CEOView::Clear() {
  ceoInfo = nullptr;
  ceoIndex_ = 0;
  if (eng::Node* n = go.get()) n->SetActive(false);
}

std::string CEOView::SkillLines(const CEOInfo& info) {
  std::string out;
  for (size_t i = 0; i < info.skillList.size(); ++i) {
    const RefCEOSkill* skill = info.skillList[i];
    // An unhired CEO shows what hiring it would give: its first level, not a row of +0.
    float v = skill->Add * static_cast<float>(info.Lv() > 0 ? info.Lv() : 1);
    // Types other than AwayTime are fractions shown as percent: Add 0.25 at level 2 gives 0.5,
    // then 50 with a plus in front. AwayTime keeps its plain product.
    if (skill->CEOSkillType != CEOSkillType::AwayTime) v = v * 100.f;
    std::string signedValue = v >= 0.f ? "+" : "";
    signedValue += eng::ToText(v);
    if (i > 0) out += "\n";
    out += eng::Format(Lang::Pick(skill->Desc, skill->DescZh), signedValue);
  }
  return out;
}

void CEOView::Refresh() {
  if (!Live()) return;
  const int lv = ceoInfo->Lv();
  if (auto* t = txtLv.get()) t->SetText(Lang::Format("level.lv", lv));
  if (auto* t = txtTitle.get()) t->SetText(ceoInfo->GetName());
  if (auto* t = txtDesc.get()) t->SetText(SkillLines(*ceoInfo));
  if (auto* t = txtCost.get()) t->SetText(AcNumMgr::ACNum(ceoInfo->GetCost(), false, 3));
  // Level 0 shows the lock and no button, levels 1 to 4 the button, and from 5 on neither.
  if (auto* b = btnUpgrade.get()) b->node()->SetActive(lv >= 1 && lv <= 4);
  if (auto* i = imgLock.get()) i->node()->SetActive(lv == 0);
  SetAffordable();
}

// Touches only the gray cover, so a change of balance needs no full Refresh.
void CEOView::SetAffordable() {
  if (!Live()) return;
  if (eng::Node* n = btnGray.get()) n->SetActive(!ceoInfo->CanUpgrade());
}

void CEOView::OnUpgradeClick() {
  if (!Live()) return;
  if (ceoInfo->CanUpgrade()) {
    ceoInfo->Upgrade(false);
    // The entry is fetched again after Upgrade instead of reusing the pointer from before it; if
    // it is gone, nothing is revealed.
    if (Live()) CEOWindow::Reveal(*ceoInfo, false);
  } else if (CEOWindow* win = CEOWindow::Instance()) {
    AutoTipGBMgr::TipAc(0, Lang::Get("tip.noDiamond"), win->node());
  }
}
