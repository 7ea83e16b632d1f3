#include <gtest/gtest.h>

#include "BattleWorld.h"
#include "base/Send.h"
#include "battle/EnemyControl.h"
#include "battle/RoadControl.h"
#include "battle/ShotControl.h"
#include "battle/WeaponControl.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"

namespace {

struct Counter {
  explicit Counter(SendType t) : type(t) { Send::RegisterMsg(type, BroadcastCallBack(this, &Counter::On)); }
  ~Counter() { Send::UnregisterMsg(type, BroadcastCallBack(this, &Counter::On)); }
  void On(const Objs& objs) {
    ++count;
    if (type == SendType::AddAchievement && objs[0].As<AchievementType>() == AchievementType::Kill) ++kills;
  }
  SendType type;
  int count = 0;
  int kills = 0;
};

class HeadlessBattleTest : public fgtest::BattleWorldTest {};

TEST_F(HeadlessBattleTest, AMinuteOnTheFirstFloorEarnsExactlyPerLandedShot) {
  for (float ceo : {0.f, 0.25f}) {
    SingletonRegistry::ResetAllForTests();
    scene = std::make_unique<eng::Scene>();
    eng::Scene::SetCurrent(scene.get());
    eng::Prefs::SetStore(std::make_shared<eng::MemoryPrefs>());
    ObjectPool::Instance()->Init();
    templates = fgtest::BuildBattleTemplates();
    SetWorld(1);
    StartGame();
    CEOMgr::Instance()->additionDic[CEOSkillType::Profits] = ceo;
    RoadControl* road = Floor(0);
    road->Show();
    const int threatAtStart = road->ThreatLevel();
    Counter payouts(SendType::TempMoneyChange);
    Counter achievements(SendType::AddAchievement);
    Counter hits(SendType::MissionValueAdd);
    StepSeconds(60.f);

    const float interval = road->weaponControl->GetNowShot()->maxTime;
    const double perShot =
        cul()->GetSecondsProfit(0, 1, 0, 1) * static_cast<double>(interval) * (1.0 + static_cast<double>(ceo));
    EXPECT_GT(achievements.kills, 5) << "ceo " << ceo;
    EXPECT_GT(hits.count, achievements.kills);
    EXPECT_GT(road->ThreatLevel(), threatAtStart);
    // The turret was busy: close to one landed shot per interval once the first enemy came in range.
    EXPECT_GT(payouts.count, static_cast<int>(45.f / interval)) << "ceo " << ceo;
    EXPECT_LE(payouts.count, static_cast<int>(60.f / interval) + 1);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->TempMoney(), perShot * payouts.count) << "ceo " << ceo;
  }
}

}  // namespace
