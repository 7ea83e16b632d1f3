#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "flow/LevelMgr.h"
#include "progression/AutoRewardMgr.h"
#include "progression/CurrencyMgr.h"
#include "progression/UpgradeMgr.h"

namespace {

// Frames of a quarter second add up exactly in single precision, so a boost ends on a known frame.
constexpr float kDt = 0.25f;

class BoostTest : public fgtest::EconomyTest {
 protected:
  AutoRewardMgr* boosts() { return AutoRewardMgr::Instance(); }
  void Run(float seconds) { StepSeconds(seconds, kDt); }
  // Keeps the flying-reward clock out of the way of the boost journals.
  void HoldFlyReward() { boosts()->SetIsShowFly(true); }
};

TEST_F(BoostTest, SpeedBoostRunsOutAndRestartsAtFullLength) {
  StartGame();
  HoldFlyReward();
  journal.Watch({SendType::SpeedBoostOpen});
  Send::SendMsg(SendType::OpenBoost);
  EXPECT_TRUE(boosts()->BoostOpen());
  EXPECT_EQ(boosts()->GetBoostTime(), 300);
  Run(200);
  EXPECT_EQ(boosts()->GetBoostTime(), 100);
  // A second boost while one runs starts over; it does not add up.
  Send::SendMsg(SendType::OpenBoost);
  EXPECT_EQ(boosts()->GetBoostTime(), 300);
  Run(299.75f);
  EXPECT_TRUE(boosts()->BoostOpen());
  Run(kDt);
  EXPECT_FALSE(boosts()->BoostOpen());
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"SpeedBoostOpen True", "SpeedBoostOpen True", "SpeedBoostOpen False"}));
  Run(10);
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(BoostTest, UpgradesLengthenTheBoostsAlsoAfterARestart) {
  AddUpgrade(5, UpgradeType::Common, 300, 0.5f, ProfitType::AutoCollectTime, 10, 1.4f);
  AddUpgrade(6, UpgradeType::Epic, 20, 1.f, ProfitType::BoostTime, 5, 10.f);
  StartGame();
  HoldFlyReward();
  // Bought during play: the bus tells the boosts at once.
  for (int i = 0; i < 4; ++i) UpgradeMgr::Instance()->GetTypeList(UpgradeType::Common)[0]->Upgrade(true);
  UpgradeMgr::Instance()->GetTypeList(UpgradeType::Epic)[0]->Upgrade(true);
  Send::SendMsg(SendType::OpenAutoCollect);
  Send::SendMsg(SendType::OpenBoost);
  EXPECT_EQ(boosts()->GetCollectTime(), 720);
  EXPECT_EQ(boosts()->GetBoostTime(), 360);
  Run(359.75f);
  EXPECT_TRUE(boosts()->BoostOpen());
  Run(kDt);
  EXPECT_FALSE(boosts()->BoostOpen());
  Run(360);
  EXPECT_FALSE(boosts()->AutoCollect());

  // A restart keeps the upgrades (read at world start) but not a running boost.
  Send::SendMsg(SendType::OpenBoost);
  Restart();
  EXPECT_FALSE(boosts()->BoostOpen());
  EXPECT_FALSE(boosts()->AutoCollect());
  Send::SendMsg(SendType::OpenAutoCollect);
  EXPECT_EQ(boosts()->GetCollectTime(), 720);
  EXPECT_FLOAT_EQ(boosts()->extraBoostTime, 60.f);
}

TEST_F(BoostTest, AutomaticCollectionCollectsEverySecondUntilItRunsOut) {
  StartGame();
  HoldFlyReward();
  auto* currency = CurrencyMgr::Instance();
  currency->SetTempMoney(50);
  journal.Watch({SendType::AutoCollectOpen, SendType::MissionValueAdd});
  // Switching it on collects at once.
  Send::SendMsg(SendType::OpenAutoCollect);
  EXPECT_DOUBLE_EQ(currency->Money(), 50);
  EXPECT_DOUBLE_EQ(currency->TempMoney(), 0);
  EXPECT_EQ(boosts()->GetCollectTime(), 600);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"MissionValueAdd ? 50 -1i", "AutoCollectOpen True"}));

  currency->SetTempMoney(7);
  Run(0.75f);
  EXPECT_DOUBLE_EQ(currency->TempMoney(), 7);  // not a second yet
  Run(kDt);
  EXPECT_DOUBLE_EQ(currency->Money(), 57);
  EXPECT_DOUBLE_EQ(currency->TempMoney(), 0);

  // A long frame still collects only once.
  journal.Take();
  StepFrames(1, 5.f);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"MissionValueAdd ? 0 -1i"}));

  Run(600 - 6 - kDt);
  EXPECT_TRUE(boosts()->AutoCollect());
  journal.Take();
  Run(kDt);
  EXPECT_FALSE(boosts()->AutoCollect());
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"MissionValueAdd ? 0 -1i", "AutoCollectOpen False"}));
  currency->SetTempMoney(9);
  Run(5);
  EXPECT_DOUBLE_EQ(currency->TempMoney(), 9);
}

TEST_F(BoostTest, DoubleIncomeIsBoughtAddedRunsOutAndIsStoredPerWorld) {
  StartGame();
  HoldFlyReward();
  journal.Watch({SendType::DoubleIncomeOpen});
  Send::SendMsg(SendType::OpenDoubleIncome, 100.0);
  EXPECT_TRUE(boosts()->DoubleIncome());
  EXPECT_EQ(Stored("SHOPBOOSTTIME1"), "100");
  // Bought time adds to what is left and is stored at once.
  Send::SendMsg(SendType::OpenDoubleIncome, 1800.0);
  EXPECT_EQ(boosts()->GetDoubleTime(), 1900);
  EXPECT_EQ(Stored("SHOPBOOSTTIME1"), "1900");
  Run(1400);
  EXPECT_EQ(boosts()->GetDoubleTime(), 500);
  EXPECT_EQ(Stored("SHOPBOOSTTIME1"), "1900");  // the countdown is saved only at the moments that matter

  // Leaving the world stores what is left; the other world has none, so its first frame ends it.
  LevelMgr::Instance()->GoToWorld(2);
  EXPECT_EQ(Stored("SHOPBOOSTTIME1"), "500");
  EXPECT_TRUE(boosts()->DoubleIncome());
  journal.Take();
  Run(kDt);
  EXPECT_FALSE(boosts()->DoubleIncome());
  EXPECT_EQ(Stored("SHOPBOOSTTIME2"), "0");
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"DoubleIncomeOpen False"}));

  // Coming back resumes the 500 seconds, announced by the world start.
  Run(100);
  LevelMgr::Instance()->GoToWorld(1);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"DoubleIncomeOpen True"}));
  EXPECT_EQ(boosts()->GetDoubleTime(), 500);
  Run(499.75f);
  EXPECT_TRUE(boosts()->DoubleIncome());
  Run(kDt);
  EXPECT_FALSE(boosts()->DoubleIncome());
  EXPECT_EQ(Stored("SHOPBOOSTTIME1"), "0");
  EXPECT_DOUBLE_EQ(boosts()->shopBoostTime(), 0);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"DoubleIncomeOpen False"}));
}

TEST_F(BoostTest, StoredDoubleIncomeSurvivesARestartAndBadTextDoesNot) {
  ExpectErrors({"OpenDoubleIncome needs the bought seconds as a"});
  StartGame();
  HoldFlyReward();
  Send::SendMsg(SendType::OpenDoubleIncome, 600.0);
  Send::SendMsg(SendType::OpenBoost);
  Run(100);
  // The game scene ends: the remaining time is stored.
  boosts()->SetEndData();
  EXPECT_EQ(Stored("SHOPBOOSTTIME1"), "500");
  Restart();
  EXPECT_TRUE(boosts()->DoubleIncome());
  EXPECT_EQ(boosts()->GetDoubleTime(), 500);
  EXPECT_FALSE(boosts()->BoostOpen());

  for (const char* bad : {"abc", "", "-20", "NaN"}) {
    // The game scene ends first (its balance component stores the remaining time as it goes),
    // then the stored text goes bad before the next start.
    scene.reset();
    LocalSave::SetString("SHOPBOOSTTIME1", bad);
    Restart();
    EXPECT_FALSE(boosts()->DoubleIncome()) << bad;
    EXPECT_EQ(boosts()->GetDoubleTime(), 0) << bad;
  }

  // A duration of the wrong type is the sender's mistake: logged, nothing bought.
  Send::SendMsg(SendType::OpenDoubleIncome, 600);
  EXPECT_FALSE(boosts()->DoubleIncome());
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "OpenDoubleIncome needs the bought seconds as a double"));
}

TEST_F(BoostTest, FlyingRewardClockAsksEveryMinuteWhileNoneIsShown) {
  StartGame();
  journal.Watch({SendType::ShowFlyReward});
  Run(59.75f);
  EXPECT_TRUE(journal.lines.empty());
  Run(kDt);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ShowFlyReward"}));
  EXPECT_TRUE(boosts()->IsShowFly());
  // Paused while the reward is on screen.
  Run(300);
  EXPECT_TRUE(journal.lines.empty());
  Send::SendMsg(SendType::HideFlyReward);
  Run(59.75f);
  EXPECT_TRUE(journal.lines.empty());
  Run(kDt);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ShowFlyReward"}));
  // ToMax makes the next frame ask, once the reward is gone.
  Send::SendMsg(SendType::HideFlyReward);
  Run(10);
  boosts()->ToMax();
  Run(kDt);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ShowFlyReward"}));
}

TEST_F(BoostTest, HandlersLeaveTheBusAtWorldClear) {
  StartGame();
  LevelMgr::Instance()->Clear();
  Send::SendMsg(SendType::OpenBoost);
  Send::SendMsg(SendType::OpenDoubleIncome, 60.0);
  EXPECT_FALSE(boosts()->BoostOpen());
  EXPECT_FALSE(boosts()->DoubleIncome());
  LevelMgr::Instance()->InitLv();
  Send::SendMsg(SendType::OpenBoost);
  EXPECT_TRUE(boosts()->BoostOpen());
}

}  // namespace
