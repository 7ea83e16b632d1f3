/*
 * Runs LevelMgr through first launch, relaunch, world change and clearing, and checks the order of
 * its steps, the saved prefs, the analytics events and the broadcasts. The onStep hook supplies
 * the step names, which are compared as whole lists. A relaunch is imitated by resetting the
 * singletons while keeping the prefs store, so whatever survives must have been saved.
 */
#include <gtest/gtest.h>

#include "base/CurrentWorld.h"
#include "base/Send.h"
#include "battle/RoadMgr.h"
#include "engine/prefs/MemoryPrefs.h"
#include "flow/LevelMgr.h"
#include "progression/AutoRewardMgr.h"
#include "progression/CurrencyMgr.h"
#include "sdk/AnalyticsManager.h"
#include "sdk/SDKServices.h"
#include "sdk/sim/EventLog.h"
#include "support/Fixture.h"
#include "support/SdkSupport.h"

namespace {

using fgtest::SentEvents;

// The full list is compared, so adding, dropping or moving a start step fails the tests until this
// is updated. IsStart comes after the managers' Init steps, and InitMsg is last.
const std::vector<std::string> kStartOrder = {"CameraMgr.Init",
                                              "CurrencyMgr.Init",
                                              "BackGroundMgr.Init",
                                              "RoadMgr.Init",
                                              "FlyMoneyMgr.Init",
                                              "UpgradeMgr.Init",
                                              "AchievementMgr.Init",
                                              "MissionMgr.InitList",
                                              "TimeMgr.Init",
                                              "AutoRewardMgr.Init",
                                              "SpinMgr.Init",
                                              "CEOMgr.Init",
                                              "TipMgr.Init",
                                              "LevelMgr.RefreshWindowModel",
                                              "CulMgr.Init",
                                              "OfflineMgr.Init",
                                              "LevelMgr.RefreshWindowData",
                                              "IsStart",
                                              "OfflineMgr.OnPause",
                                              "LevelMgr.InitMsg"};

// Managers are cleared in the same order as they start, not in reverse. The window data is
// refreshed after them, and ClearMsg comes last.
const std::vector<std::string> kClearOrder = {
    "CameraMgr.Clear",   "CurrencyMgr.Clear",   "BackGroundMgr.Clear",  "RoadMgr.Clear",
    "FlyMoneyMgr.Clear", "UpgradeMgr.Clear",    "AchievementMgr.Clear", "MissionMgr.Clear",
    "TimeMgr.Clear",     "AutoRewardMgr.Clear", "SpinMgr.Clear",        "CEOMgr.Clear",
    "TipMgr.Clear",      "CulMgr.Clear",        "OfflineMgr.Clear",     "LevelMgr.RefreshWindowData",
    "LevelMgr.ClearMsg"};

class LevelMgrTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    fgtest::WorldTest::SetUp();
    // A fresh in-memory store for each test means that no saved world or first-launch flag carries
    // over.
    eng::Prefs::SetStore(std::make_shared<eng::MemoryPrefs>());
  }
  std::vector<std::string> steps;
  // Call this just before the action to be recorded, as steps only ever grows.
  void Watch() {
    LevelMgr::Instance()->onStep = [this](std::string_view s) { steps.emplace_back(s); };
  }
};

TEST_F(LevelMgrTest, FirstLaunchRecordsOnceAndStartsWorldOneInOrder) {
  Watch();
  LevelMgr::Instance()->Init();
  EXPECT_EQ(steps, kStartOrder);
  EXPECT_EQ(CurrentWorld::GameLv(), 1);
  EXPECT_TRUE(LevelMgr::Instance()->IsStart);
  // Asserted rather than expected, because the next lines index both entries.
  ASSERT_EQ(LevelMgr::Instance()->roadMsgs.size(), 2u);
  // The key ends in the array index followed by the entry's number counted from one: index 3 of
  // the first entry gives 31, and index 3 of the second gives 32.
  EXPECT_EQ(LevelMgr::Instance()->roadMsgs[0].Roadstr[3], "ROADLV31");
  EXPECT_EQ(LevelMgr::Instance()->roadMsgs[1].Restr[3], "RESET32");
  EXPECT_EQ(eng::Prefs::GetInt("ONCETIME", 0), 1);
  EXPECT_EQ(SentEvents(),
            (std::vector<std::string>{"design level:WorldNumber_0001:NowLevel_0", "progression Start:1"}));

  // A second launch sends no first-launch event.
  SingletonRegistry::ResetAllForTests();
  LevelMgr::Instance()->Init();
  EXPECT_EQ(SentEvents(), (std::vector<std::string>{"progression Start:1"}));
}

TEST_F(LevelMgrTest, GoToWorldClearsThenStartsAndPersists) {
  LevelMgr::Instance()->Init();
  // Hooked up only after Init, so that its steps stay out of the comparison.
  Watch();
  LevelMgr::Instance()->GoToWorld(2);
  std::vector<std::string> expected = kClearOrder;
  expected.insert(expected.end(), kStartOrder.begin(), kStartOrder.end());
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(eng::Prefs::GetInt("GAMELV", 0), 2);
  // After the reset, world 2 can come only from the stored GAMELV.
  SingletonRegistry::ResetAllForTests();
  LevelMgr::Instance()->Init();
  EXPECT_EQ(CurrentWorld::GameLv(), 2);
}

TEST_F(LevelMgrTest, ShowButtonAndDoubleIncomeAtWorldStart) {
  // Both handlers append to one list, so the order between the two message types is checked as
  // well as their values.
  struct Catch {
    std::vector<std::pair<SendType, bool>> got;
    void Show(const Objs& o) { got.emplace_back(SendType::ShowButton, o[0].As<bool>()); }
    void Double(const Objs& o) { got.emplace_back(SendType::DoubleIncomeOpen, o[0].As<bool>()); }
  } c;
  // Registered before Init so that messages sent during the world start are caught.
  Send::RegisterMsg(SendType::ShowButton, BroadcastCallBack(&c, &Catch::Show));
  Send::RegisterMsg(SendType::DoubleIncomeOpen, BroadcastCallBack(&c, &Catch::Double));
  LevelMgr::Instance()->Init();
  // A fresh start sends ShowButton with false and no DoubleIncomeOpen at all.
  EXPECT_EQ(c.got, (std::vector<std::pair<SendType, bool>>{{SendType::ShowButton, false}}));
  c.got.clear();
  // With this level at 0 and boost time left, the refresh announces double income first and then
  // shows the button.
  RoadMgr::Instance()->m_RoadFLV = 0;
  AutoRewardMgr::Instance()->m_shopBoostTime = 30.0;
  LevelMgr::Instance()->RefreshWindowModel();
  EXPECT_EQ(c.got,
            (std::vector<std::pair<SendType, bool>>{{SendType::DoubleIncomeOpen, true}, {SendType::ShowButton, true}}));
}

TEST_F(LevelMgrTest, OfflineGainOnlyAfterTheWorldHasStarted) {
  LevelMgr::Instance()->Init();
  // The handler is registered last, so it is live now; a non-positive time adds nothing.
  Send::SendMsg(SendType::OfflineTimeGain, int64_t{0});
  // A negative time must not take money away either, so the balance stays at 0.
  Send::SendMsg(SendType::OfflineTimeGain, int64_t{-5});
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->m_Money, 0.0);
  LevelMgr::Instance()->Clear();
  // Clear ends with the ClearMsg step, which leaves no handler to add offline gains between
  // worlds.
  EXPECT_EQ(Send::Instance()->HandlerCount(SendType::OfflineTimeGain), 0u);
}

}  // namespace
