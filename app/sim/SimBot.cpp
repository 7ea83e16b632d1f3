#include "app/sim/SimBot.h"

#include <algorithm>
#include <cmath>

#include "base/AcNumMgr.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "battle/RoadLockUI.h"
#include "battle/RoadMgr.h"
#include "battle/RoadUI.h"
#include "battle/TimeLockCdt.h"
#include "engine/core/Node.h"
#include "flow/LevelMgr.h"
#include "progression/CEOInfo.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"
#include "progression/MissionInfo.h"
#include "progression/MissionMgr.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeMgr.h"
#include "refdata/RefUpgrade.h"
#include "sdk/sim/AdSimControl.h"
#include "ui/WindowMgr.h"
#include "ui/screens/BottomPanelProxy.h"
#include "ui/screens/FlyRewardProxy.h"
#include "ui/screens/FlyRewardWindow.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/NewFloorWindow.h"
#include "ui/screens/OfflineWindow.h"
#include "ui/screens/ResetFloorWindow.h"
#include "ui/screens/RewardCardWindow.h"
#include "ui/screens/SpinWindow.h"

namespace {

constexpr int kTopLevel = 25;
constexpr double kFirstHour = 3600.0;

bool NewBand(int level) { return level == 6 || level == 11 || level == 16 || level == 21 || level == kTopLevel; }

// Income per second of the open floors of the world on screen: the floors that fight and pay.
double WorldIncome() {
  RoadMgr* roads = RoadMgr::Instance();
  CulMgr* cul = CulMgr::Instance();
  int world = LevelMgr::Instance()->GameLv();
  double sum = 0;
  for (int bh = 0; bh <= roads->m_RoadFLV && bh < 10; ++bh)
    if (RoadControl* rc = roads->Current() ? roads->Current()->GetControl(bh) : nullptr)
      sum += cul->GetSecondsProfit(bh, rc->RoadLV(), rc->ReSet(), world);
  return sum;
}

// Share of the income that one more level of a money upgrade adds. Attack income raises every
// payout by its total and attack speed the turrets' firing rate, each as a factor (1 + total), so
// one level adds profit / (1 + total) of what the building earns. The damage, splash range, boost
// length and free-cash rows change how the fight looks and how long boosts run, not the income.
double IncomeShareOf(ProfitType kind, float profit) {
  if (kind != ProfitType::AttackIncome && kind != ProfitType::WeaponAttackSpeed) return 0.0;
  return static_cast<double>(profit) / (1.0 + static_cast<double>(UpgradeMgr::Instance()->GetProfit(kind)));
}

bool WindowOpen(const char* name) { return WindowMgr::Instance()->IsOpen(name); }

}  // namespace

bool ParseBotKind(const std::string& name, BotKind& out) {
  if (name == "steady") out = BotKind::Steady;
  else if (name == "prestige") out = BotKind::Prestige;
  else if (name == "idle") out = BotKind::Idle;
  else return false;
  return true;
}

const char* BotName(BotKind kind) {
  switch (kind) {
    case BotKind::Steady: return "steady";
    case BotKind::Prestige: return "prestige";
    case BotKind::Idle: return "idle";
  }
  return "?";
}

SimBot::SimBot(BotOptions options, SimRun& run) : options_(options), run_(run) {}

void SimBot::Event(double now, std::string kind, int world, int floor, int level, double price, std::string what) {
  SimEvent e;
  e.t = now;
  e.kind = std::move(kind);
  e.world = world;
  e.floor = floor;
  e.level = level;
  e.price = price;
  e.what = std::move(what);
  run_.events.push_back(std::move(e));
}

void SimBot::MarkOpened(double now) {
  RoadMgr* roads = RoadMgr::Instance();
  int world = LevelMgr::Instance()->GameLv();
  if (world < 1 || world > 2) return;
  auto& opened = run_.openedAt[static_cast<size_t>(world - 1)];
  for (int bh = 0; bh <= roads->m_RoadFLV && bh < 10; ++bh)
    if (opened[static_cast<size_t>(bh)] < 0) {
      opened[static_cast<size_t>(bh)] = now;
      Event(now, "unlock", world, bh, 1, 0, "");
    }
  // Resets are counted where they show: the floor's stored reset count went up.
  if (RoadMsgSum* sum = roads->Current())
    for (int bh = 0; bh < 10; ++bh)
      if (RoadControl* rc = sum->GetControl(bh); rc && rc->ReSet() > resetsSeen_[world - 1][bh]) {
        resetsSeen_[world - 1][bh] = rc->ReSet();
        ++run_.resets;
        Event(now, "reset", world, bh, rc->ReSet(), 0, "");
      }
}

void SimBot::Decide(double now) {
  // Nothing can be tapped while an ad covers the screen.
  if (AdSimControl::IsShowingAd()) return;
  CurrencyMgr* money = CurrencyMgr::Instance();
  money->MoneyTempToTrue();
  if (WindowOpen("NewFloorWindow")) NewFloorWindow::CloseThis();
  // A prize's or a hire's card is read and tapped away, as a player does.
  if (WindowOpen("RewardCardWindow")) RewardCardWindow::CloseThis();
  MarkOpened(now);
  if (options_.kind == BotKind::Idle || options_.ads) TakeOfflineWindow(now);
  if (options_.kind == BotKind::Prestige) {
    CollectRewards(now);
    MaybeReset(now);
    MaybeSwitchWorld(now);
  } else if (options_.ads) {
    TakeFlyingReward(now);
  }
  if (options_.ads) {
    MaybeSpin(now);
    MaybeSkipPermit(now);
  }
  BuyBest(now);
  playedSeconds_ += 1.0;
}

bool SimBot::BuyBest(double now) {
  CurrencyMgr* money = CurrencyMgr::Instance();
  RoadMgr* roads = RoadMgr::Instance();
  CulMgr* cul = CulMgr::Instance();
  int world = LevelMgr::Instance()->GameLv();
  RoadMsgSum* building = roads->Current();
  const double cash = money->Money();
  const double income = WorldIncome();
  bool affordable = false;

  // Every offer is scored by when it has paid for itself: the wait until it is affordable at the
  // present income, then its price over the income it adds. The soonest is bought, or saved for.
  Offer best;
  best.payback = 1e300;
  auto consider = [&](Offer offer, double gain) {
    if (offer.price <= cash) affordable = true;
    if (gain <= 0) return;
    double wait = offer.price > cash ? (offer.price - cash) / std::max(income, 1e-9) : 0.0;
    offer.payback = wait + offer.price / gain;
    if (offer.payback < best.payback) best = std::move(offer);
  };
  int next = roads->m_RoadFLV + 1;
  if (next < 10) {
    RoadControl* rc = building ? building->GetControl(next) : nullptr;
    if (rc && rc->roadLockUI) {
      RoadLockUI* lock = rc->roadLockUI.get();
      // While the permit's countdown runs there is nothing to buy for this floor.
      if (!(lock->IsTimeLock && lock->LockTimeEnd() == TimeLockCdt::Diamond)) {
        Offer floor;
        floor.price = cul->GetRoadUnLockMoney(next);
        floor.floor = next;
        floor.level = 1;
        if (lock->IsTimeLock && lock->LockTimeEnd() == TimeLockCdt::Money) {
          floor.buy = [lock] { lock->OnTimeLockPreClick(); };
          floor.kind = "permit";
        } else {
          floor.buy = [lock] { lock->OnLockClick(); };
          floor.kind = "floor";
        }
        // A permit is paid once more when its countdown ends: the floor costs twice its price.
        double gain = cul->GetSecondsProfit(next, 1, 0, world) / (floor.kind == "permit" ? 2.0 : 1.0);
        consider(std::move(floor), gain);
      }
    }
  }
  for (int bh = 0; bh <= roads->m_RoadFLV && bh < 10; ++bh) {
    RoadControl* rc = building ? building->GetControl(bh) : nullptr;
    if (!rc || !rc->roadUI || rc->RoadLV() >= kTopLevel) continue;
    int lv = rc->RoadLV(), reset = rc->ReSet();
    RoadUI* ui = rc->roadUI.get();
    Offer level{cul->GetRoadLvMoney(bh, lv, reset), 0, [ui] { ui->OnUpGradeClick(); }, "level", bh, lv + 1, ""};
    consider(std::move(level),
             cul->GetSecondsProfit(bh, lv + 1, reset, world) - cul->GetSecondsProfit(bh, lv, reset, world));
  }
  // The money upgrades of the upgrade window: bought when the income they add pays back soonest.
  for (UpgradeInfo* up : UpgradeMgr::Instance()->GetTypeList(UpgradeType::Common)) {
    if (up->IsMax()) continue;
    Offer upgrade{up->GetCost(), 0, [up] { up->Upgrade(false); }, "upgrade", -1, up->Lv() + 1, up->refUpgrade->Name};
    consider(std::move(upgrade), income * IncomeShareOf(up->refUpgrade->ProfitType, up->refUpgrade->Profit));
  }

  bool bought = false;
  if (best.buy && cash >= best.price) {
    best.buy();
    bought = true;
    ++run_.purchases;
    Event(now, "purchase", world, best.floor, best.level, best.price, best.kind + (best.what.empty() ? "" : " " + best.what));
    if (best.kind == "level" && NewBand(best.level)) Event(now, "level_band", world, best.floor, best.level, 0, "");
    if (best.kind == "permit") Event(now, "permit", world, best.floor, 0, best.price, "");
  }
  TrackWaits(now, affordable, bought);
  return bought;
}

// Keeps the longer of `span` and the stretch [from, now), counting only its part in the first hour.
static void NoteSpan(SimSpan& span, double from, double now) {
  if (from < 0 || from >= kFirstHour) return;
  double len = std::min(now, kFirstHour) - from;
  if (len > span.seconds) span = SimSpan{from, len};
}

void SimBot::TrackWaits(double now, bool affordable, bool bought) {
  if (bought) {
    NoteSpan(run_.longestGap, lastPurchase_, now);
    lastPurchase_ = now;
  }
  if (!affordable && !bought) {
    if (waitStart_ < 0) waitStart_ = now;
  } else if (waitStart_ >= 0) {
    NoteSpan(run_.longestWait, waitStart_, now);
    waitStart_ = -1;
  }
}

void SimBot::Finish(double now) {
  NoteSpan(run_.longestGap, lastPurchase_, now);
  NoteSpan(run_.longestWait, waitStart_, now);
}

double SimBot::AwaySecondsAt(double now) const {
  if (options_.kind != BotKind::Idle) return 0;
  double session = options_.idleSessionMinutes * 60.0;
  double every = options_.idleEveryHours * 3600.0;
  if (now < sessionStart_ + session) return 0;
  return std::max(0.0, sessionStart_ + every - now);
}

void SimBot::CameBack(double left, double back) {
  sessionStart_ = back;
  // The time away is no purchase gap of the game; the first hour's measures skip it.
  lastPurchase_ += back - left;
  if (waitStart_ >= 0) waitStart_ += back - left;
  Event(back, "session", LevelMgr::Instance()->GameLv(), -1, 0, 0, "back after " + SimClock(back - left));
}

void SimBot::CollectRewards(double now) {
  TakeFlyingReward(now);
  CompleteMissions(now);
  SpendDiamonds(now);
}

void SimBot::TakeFlyingReward(double now) {
  if (FlyRewardWindow* w = FlyRewardWindow::Instance(); w && WindowOpen("FlyRewardWindow")) {
    // The offer is on screen: watch its ad (tried again next second while none is ready).
    w->OnAdClick();
    return;
  }
  MainWindow* main = MainWindow::Instance();
  FlyRewardProxy* fly = main ? main->flyRewardProxy.get() : nullptr;
  if (!fly || !fly->ItemGO || !fly->ItemGO->activeSelf() || fly->isRecycle) return;
  static const char* kNames[] = {"coin", "auto collect", "boost", "double income", "spin"};
  int type = static_cast<int>(fly->curRewardType);
  double amount = fly->curRewardType == FlyRewardType::Coin ? fly->reward : 0;
  fly->OnRewardClick();
  Event(now, "flying_reward", LevelMgr::Instance()->GameLv(), -1, 0, amount, type >= 0 && type < 5 ? kNames[type] : "?");
  if (FlyRewardWindow* w = FlyRewardWindow::Instance()) w->OnAdClick();
}

void SimBot::CompleteMissions(double now) {
  MissionMgr* missions = MissionMgr::Instance();
  // Completing refills the slot: walk a copy.
  auto list = missions->CurMissionList;
  for (auto& info : list)
    if (info && info->CanComplete()) {
      int reward = info->Reward();
      std::string desc = info->GetDesc();
      info->CompleteMission();
      Event(now, "mission", LevelMgr::Instance()->GameLv(), -1, 0, reward, desc);
    }
}

void SimBot::SpendDiamonds(double now) {
  CEOMgr* ceos = CEOMgr::Instance();
  if (ceos->HasCEOLock() && ceos->CanHire(0)) {
    double cost = ceos->GetHireCost(0);
    ceos->RandomHire(false);
    Event(now, "ceo", LevelMgr::Instance()->GameLv(), -1, 1, cost, "hire");
  }
  // The CEO window offers a level-up while a CEO is below level 4.
  for (auto& info : ceos->infoList)
    if (info && info->Lv() >= 1 && info->Lv() < 4 && info->CanUpgrade()) {
      double cost = info->GetCost();
      info->Upgrade(false);
      Event(now, "ceo", LevelMgr::Instance()->GameLv(), -1, info->Lv(), cost, info->GetName());
    }
}

void SimBot::MaybeReset(double) {
  if (WindowOpen("ResetFloorWindow")) {
    // The window is up: watch its ad (again next second while none is ready).
    if (ResetFloorWindow* w = ResetFloorWindow::Instance()) w->OnResetClick();
    return;
  }
  RoadMgr* roads = RoadMgr::Instance();
  CulMgr* cul = CulMgr::Instance();
  int world = LevelMgr::Instance()->GameLv();
  RoadMsgSum* building = roads->Current();
  if (!building) return;
  const double total = WorldIncome();
  for (int bh = 0; bh <= roads->m_RoadFLV && bh < 10; ++bh) {
    RoadControl* rc = building->GetControl(bh);
    if (!rc || !rc->roadUI || rc->RoadLV() < kTopLevel || rc->ReSet() > bh) continue;
    const int r = rc->ReSet();
    const double floorIncome = cul->GetSecondsProfit(bh, kTopLevel, r, world);
    double relevel = 0;
    for (int lv = 1; lv < kTopLevel; ++lv) relevel += cul->GetRoadLvMoney(bh, lv, r + 1);
    // It pays when the building earns the climb back soon and the doubled floor repays the
    // climb and the income lost meanwhile within the hour.
    const double climb = relevel / std::max(total, 1e-9);
    const double payback = (relevel + floorIncome * climb / 2) / floorIncome;
    if (climb > 20 * 60.0 || payback > 3600.0) continue;
    rc->roadUI->OnReSetClick();
    if (ResetFloorWindow* w = ResetFloorWindow::Instance()) w->OnResetClick();
    return;
  }
}

void SimBot::MaybeSwitchWorld(double now) {
  LevelMgr* worlds = LevelMgr::Instance();
  if (worlds->GameLv() != 1) return;
  RoadMgr* roads = RoadMgr::Instance();
  RoadMsgSum* building = roads->Current();
  RoadControl* top = building && roads->m_RoadFLV >= 9 ? building->GetControl(9) : nullptr;
  if (!top || top->RoadLV() < kTopLevel) return;
  // World 2's first floor needs a permit: its price is paid twice.
  const double price = 6200.0 * CulMgr::Instance()->worldGradient;
  if (CurrencyMgr::Instance()->Money() < 2 * price) return;
  MainWindow* main = MainWindow::Instance();
  if (!main || !main->bottomPanelProxy) return;
  main->bottomPanelProxy->NextOnClick();
  Event(now, "world", worlds->GameLv(), -1, 0, price, "to world 2");
}

void SimBot::TakeOfflineWindow(double now) {
  if (!WindowOpen("OfflineWindow")) return;
  OfflineWindow* w = OfflineWindow::Instance();
  if (!w) return;
  double amount = w->reward;
  if (options_.ads) {
    w->OnADClick();
    if (!AdSimControl::IsShowingAd()) return;  // no ad ready yet: again next second
    Event(now, "offline", LevelMgr::Instance()->GameLv(), -1, 0, 2 * amount, "ad: twice");
  } else if (CurrencyMgr::Instance()->Diamond() >= w->diamondCost) {
    w->OnDiamondClick();
    Event(now, "offline", LevelMgr::Instance()->GameLv(), -1, 0, 3 * amount, "diamonds: three times");
  } else {
    w->OnCloseClick();
    Event(now, "offline", LevelMgr::Instance()->GameLv(), -1, 0, 0, "closed");
  }
}

void SimBot::MaybeSpin(double now) {
  SpinWindow* w = SpinWindow::Instance();
  if (!w) return;
  if (WindowOpen("SpinWindow")) {
    // Closed once the wheel has stopped (a spin that found no ad ready is given up).
    if (!w->IsSpinning() && playedSeconds_ - spinAt_ >= 5) w->OnCloseClick();
    return;
  }
  if (playedSeconds_ < nextSpin_) return;
  nextSpin_ = playedSeconds_ + 600;
  spinAt_ = playedSeconds_;
  SpinWindow::OpenThis();
  w->OnSpinClick();
  if (AdSimControl::IsShowingAd()) Event(now, "spin", LevelMgr::Instance()->GameLv(), -1, 0, 0, "");
}

void SimBot::MaybeSkipPermit(double now) {
  RoadMgr* roads = RoadMgr::Instance();
  int next = roads->m_RoadFLV + 1;
  RoadControl* rc = next < 10 && roads->Current() ? roads->Current()->GetControl(next) : nullptr;
  if (!rc || !rc->roadLockUI) return;
  RoadLockUI* lock = rc->roadLockUI.get();
  if (lock->IsTimeLock && lock->LockTimeEnd() == TimeLockCdt::Diamond && lock->LockTime() > 10) {
    lock->OnTimeLockADClick();
    if (AdSimControl::IsShowingAd()) Event(now, "permit", LevelMgr::Instance()->GameLv(), next, 0, 0, "skipped by ad");
  }
}
