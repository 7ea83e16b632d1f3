/*
 * Drives a floor's level-up panel: it finds the widgets, redraws them from the floor's level,
 * reset count and the player's money, and turns taps into purchases. The constructor looks up the
 * widgets, subscribes, then draws, and from then on each MoneyChange message leads back to
 * SetView. BuyCount and BuyPrice serve both the drawing and the tap, so the button and the
 * purchase follow the same rule. Widgets may be absent, so uses are guarded by null checks. Once
 * the floor is complete the panel drops its subscriptions.
 */
#include "battle/RoadUI.h"
#include "base/Lang.h"
#include "base/SoundMgr.h"

#include <algorithm>
#include <string>

#include "base/AcNumMgr.h"
#include "base/LocalAssetMgr.h"
#include "base/ObjectPool.h"
#include "base/Send.h"
#include "base/Util.h"
#include "battle/Afford.h"
#include "battle/AutoRec.h"
#include "battle/AutoTipGBMgr.h"
#include "battle/BattleLinks.h"
#include "battle/BuyMode.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "engine/anim/ParticleFx.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/tween/Tw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyMgr.h"

namespace {

constexpr int kTopLevel = 25;

// Sets the label only when it reads otherwise.
void Show(eng::Text* label, const std::string& text) {
  if (label->text() != text) label->SetText(text);
}

}  // namespace

RoadUI::RoadUI(int _bh, eng::Node* _Obj, RoadControl* _roadControl)
    : bh(_bh), level(_roadControl ? _roadControl->level : 0), Obj(_Obj), roadControl(_roadControl) {
  if (!Obj) {
    eng::Log::Warning("RoadUI: floor " + std::to_string(bh) + " has no level-up panel (UI/productLineUI)");
  } else {
    if (eng::Node* s = Obj->Find("stars"))
      for (const auto& star : s->children())
        if (eng::Node* lit = star->GetChild(0)) TransStart.push_back(lit);
    imgFill = Util::GetChildControl<eng::Image>(Obj, "fillBg/fill");
    // The bar shows the level's place within its band of five.
    if (imgFill) imgFill->type = eng::ImageType::Filled;
    txtLv = Util::GetChildControl<eng::Text>(Obj, "level");
    btnUpGrade = Util::GetChildControl<eng::Button>(Obj, "btnUpgrade");
    btnUpGradeHit = Util::GetChildControl<eng::Button>(Obj, "btnUpgradeHit");
    btnReSetHit = Util::GetChildControl<eng::Button>(Obj, "btnResetHit");
    txtUpMoney = Util::GetChildControl<eng::Text>(Obj, "btnUpgrade/Text");
    parMoneyFx = Util::GetChildControl<eng::ParticleFx>(Obj, "btnUpgrade/FX_getCoin2");
    LevelIcon = Obj->Find("level/IconMedal");
    btnReSet = Util::GetChildControl<eng::Button>(Obj, "btnReset");
    fillBg = Obj->Find("fillBg");
    stars = Obj->Find("stars");
    leveltrans = Obj->Find("level");
    IconModal = Util::GetChildControl<eng::Image>(Obj, "level/IconMedal");
    imgUpBtn = Util::GetChildControl<eng::Image>(Obj, "btnUpgrade");
    Gray = Obj->Find("btnUpgrade/Image");
    countTag = Obj->Find("btnUpgrade/Count");
    txtCount = Util::GetChildControl<eng::Text>(Obj, "btnUpgrade/Count/Text");
    txtEta = Util::GetChildControl<eng::Text>(Obj, "Eta");
  }
  InitMsg();
  SetView();
}

// The listeners and the message callback hold this object's address, so they must go before it
// does.
RoadUI::~RoadUI() { ClearMsg(); }

void RoadUI::InitMsg() {
  if (btnUpGrade) {
    // Passing this as the owner is what lets ClearMsg remove these listeners without touching
    // those of others. The weak reference beside it tells ClearMsg whether the button still
    // exists.
    btnUpGrade->onClick.AddListener([this] { OnUpGradeClick(); }, this);
    upListened_.reset(btnUpGrade);
  }
  if (btnUpGradeHit) {
    btnUpGradeHit->onClick.AddListener([this] { OnUpGradeClick(); }, this);
    hitListened_.reset(btnUpGradeHit);
  }
  if (btnReSet) {
    btnReSet->onClick.AddListener([this] { OnReSetClick(); }, this);
    resetListened_.reset(btnReSet);
  }
  if (btnReSetHit) {
    btnReSetHit->onClick.AddListener([this] { OnReSetClick(); }, this);
    resetHitListened_.reset(btnReSetHit);
  }
  Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(this, &RoadUI::OnMoneyChange));
}

// Can run more than once, from SetView on completion, from Clear and from the destructor: after
// the first run the weak references are empty and the button loop does nothing.
void RoadUI::ClearMsg() {
  for (const auto* w : {&upListened_, &resetListened_, &hitListened_, &resetHitListened_})
    if (eng::Button* b = w->get()) b->onClick.RemoveListeners(this);
  upListened_.reset();
  resetListened_.reset();
  hitListened_.reset();
  resetHitListened_.reset();
  Send::UnregisterMsg(SendType::MoneyChange, BroadcastCallBack(this, &RoadUI::OnMoneyChange));
}

void RoadUI::OnMoneyChange(const Objs&) { SetView(); }

void RoadUI::SetView() {
  if (!roadControl) return;
  const int lv = roadControl->RoadLV();
  const int reset = roadControl->ReSet();
  const unsigned edition = Lang::Edition();
  if (txtLv) {
    const int shown = std::min(lv, kTopLevel);
    Show(txtLv, lvText_.Get({shown, edition}, [shown] { return Lang::Format("level.lv", shown); }));
  }
  // With too little money the count can be 0; the panel then still shows the price of one level.
  const int count = std::max(1, BuyCount());
  const double price = BuyPrice(count);
  if (txtUpMoney)
    Show(txtUpMoney, priceText_.Get({price, static_cast<int>(AcNumMgr::CurrentNotation())},
                                    [price] { return AcNumMgr::ACNum(price, false, 3); }));
  if (txtCount)
    Show(txtCount, countText_.Get({count, edition}, [count] {
      return count > 1 ? Lang::Format("buy.count", count) : std::string();
    }));
  Util::SetActive(countTag, count > 1);
  ShowEta(price);
  SetStar(lv);
  Util::SetActive(Gray, CurrencyMgr::Instance()->Money() < price);
  if (btnUpGrade) btnUpGrade->SetInteractable(true);

  // Below 25 the floor levels up; at 25 it offers its reset while it has resets left (floor bh has
  // bh + 1 of them); after the last one it is complete.
  const bool atTop = lv >= kTopLevel;
  // Floor 2 at level 25 offers its reset while the count is 0, 1 or 2, and is complete at 3.
  const bool complete = atTop && reset > bh;
  const bool offerReset = atTop && !complete;
  if (reset >= 1 && IconModal)
    IconModal->SetSprite(LocalAssetMgr::Instance()->Load_UISprite("UI", "ranking" + std::to_string(reset)));
  Util::SetActive(LevelIcon, reset >= 1);
  Util::SetActive(btnReSet ? btnReSet->node() : nullptr, offerReset);
  Util::SetActive(btnReSetHit ? btnReSetHit->node() : nullptr, offerReset);
  for (eng::Node* n : {stars, fillBg, btnUpGrade ? btnUpGrade->node() : nullptr, leveltrans,
                       btnUpGradeHit ? btnUpGradeHit->node() : nullptr})
    Util::SetActive(n, !offerReset);
  // Must come after the price text and SetInteractable(true) above, since it overrides both.
  if (complete) {
    if (txtUpMoney) txtUpMoney->SetText(Lang::Get("common.max"));
    if (imgUpBtn) imgUpBtn->SetAlpha(0.5f);
    if (btnUpGrade) btnUpGrade->SetInteractable(false);
    // Nothing is left to buy: the panel stops following the money.
    ClearMsg();
  }
}

void RoadUI::SetEta() {
  // ShowEta makes the same check, but here it also spares working out the price.
  if (!txtEta || !roadControl || BattleLinks::Screenless()) return;
  ShowEta(BuyPrice(std::max(1, BuyCount())));
}

void RoadUI::ShowEta(double price) {
  // The wait is only read: a run that never draws leaves it (and the income it asks for) alone.
  if (!txtEta || !roadControl || BattleLinks::Screenless()) return;
  // More than a minute away at today's income: how long.
  static const std::string kNone;
  // From level 25 on the line is blank, as the panel then offers a reset or reads MAX.
  const bool buying = roadControl->RoadLV() < kTopLevel;
  Show(txtEta, buying ? eta_.For(price) : kNone);
}

// Bands are five levels wide and level 1 is the first of band 0. Level 13 gives 12 / 5 = 2, so
// stars 0 to 2 are lit, and the bar fills to (12 % 5 + 1) / 5 = 0.6. Level 5 fills the bar; level
// 6 lights the next star and drops the bar to 0.2.
void RoadUI::SetStar(int lv) {
  for (size_t i = 0; i < TransStart.size(); ++i) Util::SetActive(TransStart[i], (lv - 1) / 5 >= static_cast<int>(i));
  if (imgFill) imgFill->SetFillAmount(static_cast<float>((lv - 1) % 5 + 1) / 5.f);
}

int RoadUI::BuyCount() const {
  if (!roadControl) return 0;
  const int reset = roadControl->ReSet();
  // The cost of each level is asked for with the present reset count, so a reset changes the
  // prices even at an equal level.
  return BuyMode::Count(BuyMode::Current(), roadControl->RoadLV(), roadControl->RoadLvMax,
                        CurrencyMgr::Instance()->Money(),
                        [this, reset](int lv) { return CulMgr::Instance()->GetRoadLvMoney(bh, lv, reset); });
}

double RoadUI::BuyPrice(int count) const {
  if (!roadControl) return 0.0;
  const int reset = roadControl->ReSet();
  return BuyMode::Price(roadControl->RoadLV(), count,
                        [this, reset](int lv) { return CulMgr::Instance()->GetRoadLvMoney(bh, lv, reset); });
}

void RoadUI::OnUpGradeClick() {
  if (!roadControl || roadControl->RoadLV() >= roadControl->RoadLvMax) return;  // nothing to buy up there
  const int count = BuyCount();
  CurrencyMgr* currency = CurrencyMgr::Instance();
  // All the levels the button shows, or none: the player gets what the price said. Short of it,
  // the tap is answered as the lock panel's is.
  if (count < 1 || currency->Money() < BuyPrice(count)) {
    AutoTipGBMgr::TipAc(0, Lang::Get("tip.noCash"), BattleLinks::MainScreen());
    return;
  }
  // Kept so that Celebrate can compare the level before the purchase with the one after it.
  const int before = roadControl->RoadLV();
  for (int i = 0; i < count && roadControl->RoadLV() < roadControl->RoadLvMax; ++i) {
    // Priced anew on each pass, because LevelUp has moved the level the price depends on. The
    // money is checked again as well, so a level is never given without being paid for.
    const double price = CulMgr::Instance()->GetRoadLvMoney(bh, roadControl->RoadLV(), roadControl->ReSet());
    if (currency->Money() < price) break;
    currency->DecreaseMoney(price);
    roadControl->LevelUp();
  }
  SoundMgr::Instance()->PlaySound("levelup");
  SetView();
  Celebrate(before, roadControl->RoadLV());
}

void RoadUI::Celebrate(int fromLv, int toLv) {
  if (!Obj || toLv <= fromLv) return;
  // The panel swells and settles: the tap has been answered.
  if (baseScale_.x <= 0.f) baseScale_ = Obj->localScale();
  eng::Tw::Kill(Obj);
  Obj->SetLocalScale(baseScale_ * 1.25f);
  eng::Tw::Scale(Obj, baseScale_, 0.25f);
  // Every five levels the floor gets a new turret model: a flash at the turret and a line.
  if ((fromLv - 1) / 5 == (toLv - 1) / 5) return;
  if (eng::Node* weapon = roadControl ? roadControl->WeaponF : nullptr)
    if (eng::Node* flash = ObjectPool::Instance()->GetGO("Fx", "HitFlash", nullptr, false)) {
      flash->SetPosition(weapon->position() + eng::Vec3(0.f, 3.f, 0.f));
      flash->SetLocalScale(eng::Vec3(3.f));
      if (auto* rec = flash->GetComponent<AutoRec>()) rec->OnStart();
    }
  // Shown even when the turret node or the flash is missing. Floors count from 0 in code and from
  // 1 for the player.
  AutoTipGBMgr::TipAc(0, Lang::Format("floor.newTurret", bh + 1), BattleLinks::MainScreen());
}

void RoadUI::OnReSetClick() { BattleLinks::OpenResetFloorWindow(roadControl); }

// With the star list empty, SetStar only moves the bar. The other widget pointers are kept.
void RoadUI::Clear() {
  TransStart.clear();
  ClearMsg();
}
