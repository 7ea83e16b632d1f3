/*
 * Fills one upgrade row and handles its two buttons. SetData binds the row to an upgrade: Init
 * finds the widgets the first time, the fixed texts are written if needed, and Refresh draws what
 * depends on level and balance. Refresh stores canUpgrade and isMax, which SetEta reads both there
 * and from the once-a-second Update. A paid tap buys a level directly, while a free one waits for
 * the ad callback and ends in SuccessAD; both finish with Refresh.
 */
#include "ui/screens/UpgradeView.h"
#include "base/Lang.h"

#include "base/AcNumMgr.h"
#include "battle/Afford.h"
#include "battle/AutoTipGBMgr.h"
#include "base/LocalAssetMgr.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/text/NumText.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeMgr.h"
#include "sdk/AdManager.h"
#include "ui/screens/UpgradeWindow.h"

namespace {

template <class T>
T* Widget(eng::Node* root, const char* path) {
  // The root must not be null. A missing node or component only logs a warning and gives null, so
  // users of the widgets check them first.
  eng::Node* n = root->Find(path);
  T* w = n ? n->GetComponent<T>() : nullptr;
  if (!w) eng::Log::Warning(std::string("UpgradeView: no ") + eng::TypeNameOf<T>() + " at " + path);
  return w;
}

void Show(eng::Node* n, bool on) {
  // Acts only on a real change of state, so the frequent refreshes do not switch nodes that are
  // already right.
  if (n && n->activeSelf() != on) n->SetActive(on);
}
template <class W>
void Show(W* w, bool on) {
  if (w) Show(w->node(), on);
}
void SetText(eng::Text* t, std::string s) {
  if (t) t->SetText(std::move(s));
}

}  // namespace

// Only the base is copied. With ItemGO null again, Init runs in full on the clone; a copied ItemGO
// would make it return early and leave the row writing to the template's widgets.
UpgradeView::UpgradeView(const UpgradeView& other) : eng::ComponentT<UpgradeView>(other) {}

UpgradeView::~UpgradeView() = default;

void UpgradeView::Init(eng::Node* _itemGO) {
  // A cell is bound many times as the list scrolls; without this return each binding would add
  // another listener, and one tap would buy several levels.
  if (ItemGO) return;
  ItemGO = _itemGO;
  Trans = _itemGO;
  imgOver = Widget<eng::Image>(ItemGO, "BG/over");
  imgIcon = Widget<eng::Image>(ItemGO, "BG/icon");
  txtLv = Widget<eng::Text>(ItemGO, "BG/txtLv");
  txtName = Widget<eng::Text>(ItemGO, "BG/txtName");
  txtDesc = Widget<eng::Text>(ItemGO, "BG/txtDesc");
  imgFill = Widget<eng::Image>(ItemGO, "BG/fillBg/fill");
  // The bar shows the level's share of the maximum.
  if (imgFill) imgFill->type = eng::ImageType::Filled;
  txtFill = Widget<eng::Text>(ItemGO, "BG/fillBg/Text");
  btnUpgrade = Widget<eng::Button>(ItemGO, "BG/Btns/btnUpgrade");
  trBtnUnactive = ItemGO->Find("BG/Btns/btnUpgrade/unactive");
  txtCost = Widget<eng::Text>(ItemGO, "BG/Btns/btnUpgrade/txtCount");
  btnFree = Widget<eng::Button>(ItemGO, "BG/Btns/btnAds");
  txtFreeCount = Widget<eng::Text>(ItemGO, "BG/Btns/btnAds/Text");
  // Only the money rows have a wait to show.
  if (eng::Node* n = ItemGO->Find("BG/Btns/btnUpgrade/txtEta")) txtEta = n->GetComponent<eng::Text>();
  costIcon_ = ItemGO->Find("BG/Btns/btnUpgrade/icon");
  // The resting heights are read once, before SetEta first moves anything, and every later shift
  // is measured from them.
  if (auto* rt = txtCost ? txtCost->node()->GetComponent<eng::RectTransform>() : nullptr) costY_ = rt->anchoredPosition().y;
  if (auto* rt = costIcon_ ? costIcon_->GetComponent<eng::RectTransform>() : nullptr) iconY_ = rt->anchoredPosition().y;
  Show(btnFree, false);
  if (btnUpgrade) btnUpgrade->onClick.AddListener([this] { OnUpgradeClick(); }, this);
  if (btnFree) btnFree->onClick.AddListener([this] { OnFreeClick(); }, this);
  listenedUpgrade_.reset(btnUpgrade);
  listenedFree_.reset(btnFree);
}

void UpgradeView::SetData(eng::Node* _itemGO, UpgradeInfo* _info) {
  Init(_itemGO);
  upgradeInfo = _info;
  // Switching the language also rewrites these texts, at the next SetData. Refresh alone does not
  // touch them.
  if (_info && _info->refUpgrade &&
      (_info->refUpgrade->Index != curUpgradeID || static_cast<int>(Lang::Current()) != textLanguage)) {
    const RefUpgrade& row = *_info->refUpgrade;
    textLanguage = static_cast<int>(Lang::Current());
    curUpgradeID = row.Index;
    SetText(txtName, Lang::Pick(row.Name, row.NameZh));
    if (imgIcon) imgIcon->SetSprite(LocalAssetMgr::Instance()->Load_UISprite("UI", row.Icon));
    SetText(txtDesc, eng::Format(Lang::Pick(row.Desc, row.DescZh), _info->GetProfitStr(1)));
  }
  Refresh();
  // The list callback switches off cells whose number is out of range, so a reused cell has to be
  // shown again.
  Show(ItemGO, true);
}

void UpgradeView::Refresh() {
  if (!upgradeInfo || !upgradeInfo->refUpgrade) return;
  const int lv = upgradeInfo->Lv();
  const int max = upgradeInfo->refUpgrade->Max;
  canUpgrade = upgradeInfo->CanUpgrade();
  SetText(txtLv, Lang::Format("upgrade.lv", lv));
  // Both sides are cast because integer division would give 0 for every level below the maximum.
  // Level 5 of 20 gives 0.25; 20 of 20 gives 1, which shows the overlay and hides the upgrade
  // button.
  const float progress = static_cast<float>(lv) / static_cast<float>(max);
  isMax = progress >= 1.f;
  Show(imgOver, isMax);
  Show(btnUpgrade, !isMax);
  // A row without a maximum (a table error) shows an empty bar rather than a broken one.
  if (imgFill) imgFill->SetFillAmount(max > 0 ? progress : 0.f);
  SetText(txtFill, lv > 0 ? upgradeInfo->GetProfitStr(0) : std::string());
  SetText(txtCost, AcNumMgr::ACNum(upgradeInfo->GetCost(), false, 3));
  Show(trBtnUnactive, !canUpgrade);
  SetEta();
  // Epic rows get no free offer, so their ad button stays as Init left it, hidden.
  if (upgradeInfo->refUpgrade->UpgradeType == UpgradeType::Epic) return;
  const int n = upgradeInfo->CanFreeUpgradeCount();
  // The time is taken only when the button goes from hidden to shown; a refresh while it is
  // visible must not restart the delay that OnFreeClick checks.
  if (n > 0 && btnFree && !btnFree->node()->activeSelf()) freeShownAt_ = eng::Time::unscaledTime();
  Show(btnFree, n > 0);
  SetText(txtFreeCount, Lang::Format("upgrade.freeLevels", n));
}

void UpgradeView::SetEta() {
  if (!txtEta) return;
  const bool money = upgradeInfo && upgradeInfo->refUpgrade && upgradeInfo->refUpgrade->UpgradeType != UpgradeType::Epic;
  // The wait is empty for Epic rows, at the maximum and when the price can be paid. The two flags
  // come from the last Refresh, which therefore sets them before calling here.
  std::string when = money && !isMax && !canUpgrade ? Afford::TimeToAfford(upgradeInfo->GetCost()) : std::string();
  if (txtEta->text() == when && txtEta->node()->activeSelf() == !when.empty()) return;
  txtEta->SetText(when);
  Show(txtEta, !when.empty());
  // With a wait under it, the price and its coin move up to make room.
  const float lift = when.empty() ? 0.f : 9.f;
  // The lift is added to the resting height, not the current one, so repeated calls do not add up:
  // a resting y of 20 becomes 29 with a wait and 20 again without.
  auto place = [lift](eng::Node* n, float y) {
    if (auto* rt = n ? n->GetComponent<eng::RectTransform>() : nullptr)
      rt->SetAnchoredPosition(eng::Vec2(rt->anchoredPosition().x, y + lift));
  };
  place(txtCost ? txtCost->node() : nullptr, costY_);
  place(costIcon_, iconY_);
}

void UpgradeView::Update() {
  // The wait follows the income, which changes without a refresh: once a second.
  etaClock_ += eng::Time::unscaledDeltaTime();
  // Unscaled time keeps this running when the game's time scale is changed or zero.
  if (etaClock_ < 1.f) return;
  etaClock_ = 0.f;
  SetEta();
}

void UpgradeView::ClearData() { Show(ItemGO, false); }

void UpgradeView::OnUpgradeClick() {
  if (!upgradeInfo || !upgradeInfo->refUpgrade || upgradeInfo->IsMax()) return;
  // The balance may have moved since the last refresh; never buy what cannot be paid, and say why.
  if (!upgradeInfo->CanUpgrade()) {
    Refresh();
    const bool diamonds = upgradeInfo->refUpgrade->UpgradeType == UpgradeType::Epic;
    if (UpgradeWindow* w = UpgradeWindow::Instance())
      AutoTipGBMgr::TipAc(0, Lang::Get(diamonds ? "tip.noDiamondShort" : "tip.noCash"), w->node());
    return;
  }
  upgradeInfo->Upgrade(false);
  Refresh();
}

void UpgradeView::OnFreeClick() {
  if (!upgradeInfo || !upgradeInfo->refUpgrade) return;
  // For an offer shown at 10.0 s, a tap at 10.5 is ignored and one at 10.8 goes on to the ad.
  if (eng::Time::unscaledTime() - freeShownAt_ < kFreeArmSeconds) return;
  AdManager* ads = AdManager::Instance();
  if (!ads || !ads->IsRewardADReadyForTap()) return;
  adUpgradeID_ = upgradeInfo->refUpgrade->Index;
  adPending_ = true;
  // The row may be destroyed while the ad plays, so the callback holds a weak reference. The
  // upgrade's index is stored before the ad starts, ready for SuccessAD.
  eng::Weak<UpgradeView> self(this);
  ads->ShowRewardAD("FreeUpgrade", [self] {
    if (UpgradeView* v = self.get()) v->SuccessAD();
  });
}

void UpgradeView::SuccessAD() {
  // The level goes to the upgrade the ad was watched for, even if the cell shows another by now
  // (or the list was rebuilt and the old entry is gone).
  UpgradeInfo* target = upgradeInfo;
  // The stored index is looked up in the current lists, so no pointer from before the ad is used.
  // Without a pending ad the level goes to the row's current upgrade.
  if (adPending_) {
    target = nullptr;
    for (UpgradeType type : {UpgradeType::Common, UpgradeType::Epic})
      for (UpgradeInfo* info : UpgradeMgr::Instance()->GetTypeList(type))
        if (info->refUpgrade && info->refUpgrade->Index == adUpgradeID_) target = info;
    adPending_ = false;
  }
  // Nothing is granted if the upgrade is gone or reached its maximum in the meantime. The Refresh
  // below redraws the upgrade this row shows now, which may be a different one.
  if (!target || target->IsMax()) return;
  target->Upgrade(true);
  Refresh();
}

void UpgradeView::Detach() {
  if (eng::Button* b = listenedUpgrade_.get()) b->onClick.RemoveListeners(this);
  if (eng::Button* b = listenedFree_.get()) b->onClick.RemoveListeners(this);
}

void UpgradeView::OnDestroy() { Detach(); }
