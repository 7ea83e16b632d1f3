#pragma once
// The three timed boosts and the flying-reward clock, stepped once a frame by the start-up
// component:
//   automatic collection  collects the temporary money once a second for 600 s (+ upgrades);
//   speed boost           battle runs at double pace for 300 s (+ upgrades);
//   double income         floor payouts doubled; time bought in the shop, saved per world;
//   flying-reward clock   asks for a flying reward after 60 s without one on screen.
// Only the double-income time is saved; the other two and the clock live in memory and keep
// running across a change of world.
#include <string>

#include "base/Box.h"
#include "base/Singleton.h"

class AutoRewardMgr : public Singleton<AutoRewardMgr> {
 public:
  static constexpr int MAX_SHOW_FLY_TIME = 60;
  static constexpr int MAX_BOOST_TIME = 300;
  static constexpr int MAX_COLLEC_TIME = 600;

  float curShowFlyTime = 0.f;
  float collectTime = 0.f;
  float lastCollectTime = 0.f;
  float offsetCollectTime = 1.f;
  float boostTime = 0.f;
  float extraAutoTime = 0.f;
  float extraBoostTime = 0.f;
  // The running double-income countdown, seconds.
  double shopTime = 0.0;
  std::string SHOPBOOSTTIME;
  std::string SHOPBOOSTTIME_ = "SHOPBOOSTTIME";
  // The double-income seconds as last saved.
  double m_shopBoostTime = 0.0;

  bool IsShowFly() const { return m_IsShowFly; }
  void SetIsShowFly(bool value) { m_IsShowFly = value; }
  bool BoostOpen() const { return m_BoostOpen; }
  void SetBoostOpen(bool value) { m_BoostOpen = value; }
  bool AutoCollect() const { return m_AutoCollect; }
  void SetAutoCollect(bool value) { m_AutoCollect = value; }
  bool DoubleIncome() const { return m_DoubleIncome; }
  void SetDoubleIncome(bool value) { m_DoubleIncome = value; }
  double shopBoostTime() const { return m_shopBoostTime; }
  // Stores the value under SHOPBOOSTTIME at once.
  void SetShopBoostTime(double value);

  void Init();
  void Clear();
  // Saves the remaining double-income time when the game scene ends.
  void SetEndData();
  void InitMsg();
  void ClearMsg();

  void Update();
  void UpdateBoost(float dt);
  void UpdateAutoCollect(float dt);
  void UpdateDoubleIncome(float dt);
  void UpdateShowFly(float dt);

  void TotalCollect();
  // Makes the next frame ask for a flying reward (unless one is showing).
  void ToMax();
  // Remaining whole seconds, for the timer labels.
  int GetCollectTime() const;
  int GetBoostTime() const;
  int GetDoubleTime() const;

  // Bus handlers.
  void OnOpenBoost(const Objs& objs);
  void OnOpenAutoCollect(const Objs& objs);
  void OnOpenDoubleIncome(const Objs& objs);
  void OnHideFlyReward(const Objs& objs);
  void RefreshProfit(const Objs& objs);

 private:
  bool m_IsShowFly = false;
  bool m_BoostOpen = false;
  bool m_AutoCollect = false;
  bool m_DoubleIncome = false;
};
