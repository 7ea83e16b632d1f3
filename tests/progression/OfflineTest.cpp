#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "base/LocalSave.h"
#include "battle/CulMgr.h"
#include "flow/LevelMgr.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"
#include "progression/OfflineMgr.h"
#include "progression/RewardIncome.h"
#include "ui/WindowMgr.h"
#include "ui/screens/OfflineWindow.h"

namespace {

class OfflineTest : public fgtest::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    journal.Watch({SendType::OfflineTimeGain});
  }
  OfflineMgr* offline() { return OfflineMgr::Instance(); }
  // One unit of income a second, so the offline window's amount is the absence it was offered.
  void BeforeStart() override { RewardIncome::PinForTests(1.0); }
  void TearDown() override {
    RewardIncome::PinForTests(std::nullopt);
    EconomyTest::TearDown();
  }
  // The absence the offline window offers, if it is open; it is closed again for the next case.
  std::vector<int64_t> TakeOffers() {
    std::vector<int64_t> offers;
    if (WindowMgr::Instance()->IsOpen("OfflineWindow")) {
      offers.push_back(static_cast<int64_t>(OfflineWindow::Instance()->reward));
      OfflineWindow::CloseThis();
    }
    return offers;
  }
  void Away(double seconds) {
    scene->SendApplicationFocus(false);
    clock->AdvanceSeconds(seconds);
    scene->SendApplicationFocus(true);
  }
};

TEST_F(OfflineTest, AbsenceIsCappedBroadcastAndOfferedWhenLongEnough) {
  StartGame();
  journal.Take();
  const struct {
    double away;
    int64_t counted;
    bool window;
  } cases[] = {
      {600, 300, true}, {45, 45, false}, {59, 59, false}, {60, 60, true}, {300, 300, true}, {0.4, 0, false},
  };
  for (const auto& c : cases) {
    TakeOffers();
    Away(c.away);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"OfflineTimeGain " + std::to_string(c.counted) + "L"}) << c.away;
    EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Info, "OffTime :" + std::to_string(c.counted)));
    EXPECT_EQ(TakeOffers(), c.window ? std::vector<int64_t>{c.counted} : std::vector<int64_t>{}) << c.away;
    // Every resume re-stamps, so an absence is never counted twice.
    EXPECT_EQ(offline()->OfflineDate(), clock->NowSeconds());
    EXPECT_EQ(Stored("OfflineDate"), std::to_string(clock->NowSeconds()));
  }
  EXPECT_FLOAT_EQ(offline()->GetOffTimeRewardMul(), 0.1f);
}

TEST_F(OfflineTest, CEOSkillsLengthenTheCapAndRaiseTheShare) {
  AddSkill(1, CEOSkillType::AwayTime, 2.5f);
  AddSkill(2, CEOSkillType::AwayProfit, 0.5f);
  AddCEO(1, "1,2", 10);
  LocalSave::SetInt("CEOLv_1", 2);  // AwayTime 5 minutes, AwayProfit 1
  StartGame();
  EXPECT_EQ(offline()->CountOffTime(), 0);
  Away(3600);
  EXPECT_EQ(journal.lines.back(), "OfflineTimeGain 600L");
  EXPECT_EQ(TakeOffers(), std::vector<int64_t>{600});
  EXPECT_FLOAT_EQ(offline()->GetOffTimeRewardMul(), 0.2f);
}

TEST_F(OfflineTest, FirstStartCountsNothingAndARestartOffersTheCappedWindow) {
  // Before any world start, focus changes are ignored: nothing is stamped.
  scene->SendApplicationFocus(false);
  EXPECT_EQ(Stored("OfflineDate"), "<none>");

  StartGame();
  EXPECT_EQ(journal.Take(), std::vector<std::string>{"OfflineTimeGain 0L"});
  EXPECT_EQ(Stored("OfflineDate"), std::to_string(clock->NowSeconds()));

  LocalSave::SetInt("ROADFLV1", 0);  // a floor that earns, so that any payment would show
  scene->SendApplicationQuit();
  const double money = CurrencyMgr::Instance()->Money();
  const double temp = CurrencyMgr::Instance()->TempMoney();
  clock->AdvanceSeconds(2 * 3600);
  Restart();
  ASSERT_GT(CulMgr::Instance()->GetAllIncome(1), 0.0);
  // Counted at the world start, capped, and offered by the window; nothing is paid before the
  // player answers it (the automatic share is for absences within a session, not on top of it).
  EXPECT_EQ(journal.Take(), std::vector<std::string>{"OfflineTimeGain 300L"});
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->Money(), money);
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->TempMoney(), temp);
  EXPECT_EQ(TakeOffers(), std::vector<int64_t>{300});
  EXPECT_EQ(offline()->OfflineDate(), clock->NowSeconds());
}

// Playing is not being away: a world switch after five minutes of play counts nothing, opens no
// window and pays nothing, both ways; a real absence before a restart is still offered.
TEST_F(OfflineTest, PlayingThenSwitchingWorldsIsNoAbsenceButARestartAfterOneStillPays) {
  StartGame();
  journal.Take();
  const double moneyBefore = CurrencyMgr::Instance()->Money();
  StepSeconds(300.f);
  ASSERT_EQ(clock->NowSeconds(), kStartSeconds + 300);
  for (int world : {2, 1}) {
    LevelMgr::Instance()->GoToWorld(world);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"OfflineTimeGain 0L"}) << "to world " << world;
    EXPECT_TRUE(TakeOffers().empty()) << "to world " << world;
    EXPECT_EQ(offline()->OfflineDate(), clock->NowSeconds());
    StepSeconds(90.f);
  }
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->Money(), moneyBefore);

  scene->SendApplicationQuit();
  clock->AdvanceSeconds(600);
  Restart();
  EXPECT_EQ(journal.Take(), std::vector<std::string>{"OfflineTimeGain 300L"});
  EXPECT_EQ(TakeOffers(), std::vector<int64_t>{300});
}

TEST_F(OfflineTest, BadOrFutureStampsNeverPayAndNeverCrash) {
  // Anything that is not a decimal count of seconds since 1970 counts as no stamp.
  for (const char* bad : {"abc", "", "12.5", "-5", "99999999999999999999", " -1797984000"}) {
    LocalSave::SetString("OfflineDate", bad);
    TakeOffers();
    Restart();
    EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Warning,
                                std::string("OfflineDate is not a time stamp, counted as none: ") + bad));
    EXPECT_EQ(offline()->OfflineDate(), clock->NowSeconds()) << bad;  // replaced by a good stamp
    Away(120);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"OfflineTimeGain 0L", "OfflineTimeGain 120L"})) << bad;
    EXPECT_EQ(TakeOffers(), std::vector<int64_t>{120}) << bad;
  }

  // A stamp in the future (the clock was set back) is broadcast as a negative absence; the
  // lifecycle pays nothing for it and the window stays shut.
  scene->SendApplicationFocus(false);
  clock->AdvanceSeconds(-500);
  TakeOffers();
  scene->SendApplicationFocus(true);
  EXPECT_EQ(journal.Take(), std::vector<std::string>{"OfflineTimeGain -500L"});
  EXPECT_TRUE(TakeOffers().empty());
}

}  // namespace
