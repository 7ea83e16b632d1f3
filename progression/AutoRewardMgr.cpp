/*
 * Runs four timers from Update. Boost and auto collect count up to a base length plus an upgrade's
 * extra, double income counts down bought seconds, and the fly reward counts up while it is
 * hidden. Bus messages start or extend them, and further messages announce the changes. For double
 * income, shopTime is the running remainder while m_shopBoostTime is the value last written to the
 * save, so the two differ during a countdown. Init must run after the world is chosen, since the
 * save key depends on it.
 */
#include "progression/AutoRewardMgr.h"

#include "base/CurrentWorld.h"
#include "base/LocalSave.h"
#include "base/Send.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "progression/CurrencyMgr.h"
#include "progression/UpgradeMgr.h"

// Changes the stored value only; the running countdown in shopTime is left as it is.
void AutoRewardMgr::SetShopBoostTime(double value) {
  m_shopBoostTime = value;
  LocalSave::SetDouble(SHOPBOOSTTIME, m_shopBoostTime);
}

void AutoRewardMgr::Init() {
  // The key must be built before anything is read or saved, and it stays that of this world until
  // the next Init.
  SHOPBOOSTTIME = LocalSave::WorldKey(SHOPBOOSTTIME_, CurrentWorld::GameLv());
  m_shopBoostTime = LocalSave::TextToDouble(LocalSave::GetString(SHOPBOOSTTIME, "0"));
  // A missing entry reads as "0" and leaves double income as it was.
  if (m_shopBoostTime > 0) {
    shopTime = m_shopBoostTime;
    SetDoubleIncome(true);
  }
  // The upgrade manager starts before us; these two kinds count in minutes.
  extraAutoTime = UpgradeMgr::Instance()->GetProfit(ProfitType::AutoCollectTime) * 60.f;
  extraBoostTime = UpgradeMgr::Instance()->GetProfit(ProfitType::BoostTime) * 60.f;
  InitMsg();
}

void AutoRewardMgr::Clear() {
  ClearMsg();
  // The countdown stops while the world is not loaded: keep what is left for its next start.
  SetShopBoostTime(shopTime);
  // Zeroed only after the save, or the remainder would be lost. Init sets shopTime only when it
  // finds saved time, so a leftover here would carry over into the next world.
  shopTime = 0.0;
}

// Saves the remainder without stopping the countdown.
void AutoRewardMgr::SetEndData() { SetShopBoostTime(shopTime); }

void AutoRewardMgr::InitMsg() {
  Send::RegisterMsg(SendType::OpenBoost, BroadcastCallBack(this, &AutoRewardMgr::OnOpenBoost));
  Send::RegisterMsg(SendType::OpenAutoCollect, BroadcastCallBack(this, &AutoRewardMgr::OnOpenAutoCollect));
  Send::RegisterMsg(SendType::OpenDoubleIncome, BroadcastCallBack(this, &AutoRewardMgr::OnOpenDoubleIncome));
  Send::RegisterMsg(SendType::HideFlyReward, BroadcastCallBack(this, &AutoRewardMgr::OnHideFlyReward));
  Send::RegisterMsg(SendType::ResearchRefresh, BroadcastCallBack(this, &AutoRewardMgr::RefreshProfit));
}

void AutoRewardMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::OpenBoost, BroadcastCallBack(this, &AutoRewardMgr::OnOpenBoost));
  Send::UnregisterMsg(SendType::OpenAutoCollect, BroadcastCallBack(this, &AutoRewardMgr::OnOpenAutoCollect));
  Send::UnregisterMsg(SendType::OpenDoubleIncome, BroadcastCallBack(this, &AutoRewardMgr::OnOpenDoubleIncome));
  Send::UnregisterMsg(SendType::HideFlyReward, BroadcastCallBack(this, &AutoRewardMgr::OnHideFlyReward));
  Send::UnregisterMsg(SendType::ResearchRefresh, BroadcastCallBack(this, &AutoRewardMgr::RefreshProfit));
}

void AutoRewardMgr::Update() {
  const float dt = eng::Time::deltaTime();
  UpdateBoost(dt);
  UpdateAutoCollect(dt);
  UpdateDoubleIncome(dt);
  UpdateShowFly(dt);
}

void AutoRewardMgr::UpdateBoost(float dt) {
  if (!BoostOpen()) return;
  boostTime += dt;
  // The limit is worked out anew each frame, so an upgrade bought during a boost lengthens that
  // boost.
  if (boostTime >= extraBoostTime + MAX_BOOST_TIME) {
    boostTime = 0.f;
    SetBoostOpen(false);
    Send::SendMsg(SendType::SpeedBoostOpen, false);
  }
}

void AutoRewardMgr::UpdateAutoCollect(float dt) {
  if (!AutoCollect()) return;
  collectTime += dt;
  // One collection per frame at most, however long the frame was.
  if (collectTime - lastCollectTime >= offsetCollectTime) {
    // Set to the current time, not moved on by one interval, so the surplus of a long frame is
    // dropped: with an interval of 1, a first frame of 3.5 collects once and the next collection
    // is due at 4.5.
    lastCollectTime = collectTime;
    TotalCollect();
  }
  // Checked after the collection, so a frame that reaches both limits still collects before it
  // ends.
  if (collectTime >= extraAutoTime + MAX_COLLEC_TIME) {
    collectTime = 0.f;
    lastCollectTime = 0.f;
    SetAutoCollect(false);
    Send::SendMsg(SendType::AutoCollectOpen, false);
  }
}

void AutoRewardMgr::UpdateDoubleIncome(float dt) {
  if (!DoubleIncome()) return;
  // Only the running value moves here; the save is brought up to date at the end, on a purchase,
  // in Clear and in SetEndData.
  shopTime -= dt;
  if (shopTime <= 0) {
    m_shopBoostTime = 0.0;
    SetDoubleIncome(false);
    LocalSave::SetString(SHOPBOOSTTIME, "0");
    Send::SendMsg(SendType::DoubleIncomeOpen, false);
  }
}

void AutoRewardMgr::UpdateShowFly(float dt) {
  // The timer stands still while the reward is shown. It was zeroed on showing, so hiding the
  // reward normally starts a full wait.
  if (IsShowFly()) return;
  curShowFlyTime += dt;
  if (curShowFlyTime >= MAX_SHOW_FLY_TIME) {
    curShowFlyTime = 0.f;
    SetIsShowFly(true);
    Send::SendMsg(SendType::ShowFlyReward);
  }
}

void AutoRewardMgr::TotalCollect() { CurrencyMgr::Instance()->MoneyTempToTrue(); }

// Shows nothing by itself: the next Update does, or the first one after the current reward is
// hidden.
void AutoRewardMgr::ToMax() { curShowFlyTime = MAX_SHOW_FLY_TIME; }

// Whole seconds, cut off: 59.9 left gives 59. Once a run has ended collectTime is 0, so this
// returns the full length, not 0.
int AutoRewardMgr::GetCollectTime() const { return static_cast<int>(MAX_COLLEC_TIME + extraAutoTime - collectTime); }

int AutoRewardMgr::GetBoostTime() const { return static_cast<int>(MAX_BOOST_TIME + extraBoostTime - boostTime); }

int AutoRewardMgr::GetDoubleTime() const { return static_cast<int>(shopTime); }

void AutoRewardMgr::OnOpenBoost(const Objs&) {
  // A new boost restarts at full length; it does not add up.
  boostTime = 0.f;
  SetBoostOpen(true);
  Send::SendMsg(SendType::SpeedBoostOpen, true);
}

void AutoRewardMgr::OnOpenAutoCollect(const Objs&) {
  SetAutoCollect(true);
  collectTime = 0.f;
  // Both marks restart together; an old lastCollectTime would make the difference negative and
  // hold back the next collection.
  lastCollectTime = 0.f;
  TotalCollect();
  Send::SendMsg(SendType::AutoCollectOpen, true);
}

void AutoRewardMgr::OnOpenDoubleIncome(const Objs& objs) {
  const double* bought = objs.empty() ? nullptr : objs[0].Ptr<double>();
  if (!bought) {
    eng::Log::Error("OpenDoubleIncome needs the bought seconds as a double");
    return;
  }
  // Bought time adds to what is left, and is saved at once.
  SetShopBoostTime(shopTime);
  // The save may be older than the countdown, so the remainder is stored first. With 600 saved,
  // 200 left and 300 bought, this gives 200 + 300 = 500, where the stale value would give 900.
  SetShopBoostTime(shopBoostTime() + *bought);
  SetDoubleIncome(true);
  shopTime = shopBoostTime();
  Send::SendMsg(SendType::DoubleIncomeOpen, true);
}

void AutoRewardMgr::OnHideFlyReward(const Objs&) { SetIsShowFly(false); }

void AutoRewardMgr::RefreshProfit(const Objs& objs) {
  const ProfitType* kind = objs.empty() ? nullptr : objs[0].Ptr<ProfitType>();
  if (!kind) {
    eng::Log::Error("ResearchRefresh needs the ProfitType of the upgrade");
    return;
  }
  // Upgrades of other kinds change nothing here. The new extra also applies to a run in progress.
  if (*kind == ProfitType::BoostTime)
    extraBoostTime = UpgradeMgr::Instance()->GetProfit(ProfitType::BoostTime) * 60.f;
  else if (*kind == ProfitType::AutoCollectTime)
    extraAutoTime = UpgradeMgr::Instance()->GetProfit(ProfitType::AutoCollectTime) * 60.f;
}
