#include "progression/TipMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "engine/core/Component.h"
#include "engine/time/Time.h"
#include "progression/RewardIncome.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipGuideInfo.h"
#include "progression/TipNewsInfo.h"
#include "progression/UpgradeMgr.h"
#include "refdata/RefTipGift.h"
#include "refdata/RefTipGuide.h"
#include "refdata/RefTipNews.h"
#include "refdata/RefUpgrade.h"
#include "support/Fixture.h"

namespace {

// The start-up component's per-frame tick, as far as tips are concerned.
struct TipTicker : eng::ComponentT<TipTicker> {
  void Update() override { TipMgr::Instance()->Update(); }
};

// The tip panel: keeps what it is shown, with the time it came up.
struct TipPanel {
  struct Shown {
    std::shared_ptr<TipInfo> tip;
    double at;
  };
  std::vector<Shown> shown;
  bool recycleGuides = false;  // give guide tips back at once (they then never block news)
  void On(const Objs& objs) {
    auto tip = objs.at(0).As<std::shared_ptr<TipInfo>>();
    shown.push_back({tip, eng::Time::time()});
    if (recycleGuides && tip->tipType == TipType::Guide) tip->Recycle();
  }
  std::vector<double> TimesOf(TipType type) const {
    std::vector<double> out;
    for (const auto& s : shown)
      if (s.tip->tipType == type) out.push_back(s.at);
    return out;
  }
};

constexpr float kDt = 0.5f;  // exact in binary: timers land on whole and half seconds

class TipMgrTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ClearTables();
    RewardIncome::PinForTests(0.0);
    Send::RegisterMsg(SendType::ShowTip, BroadcastCallBack(&panel, &TipPanel::On));
  }
  void TearDown() override {
    panel.shown.clear();
    RewardIncome::PinForTests(std::nullopt);
    ClearTables();
    WorldTest::TearDown();
  }
  static void ClearTables() {
    RefTipGift::cacheMap.clear();
    RefTipGuide::cacheMap.clear();
    RefTipNews::cacheMap.clear();
    RefUpgrade::cacheMap.clear();
  }
  static void AddGift(int index, TipGiftType type) {
    auto row = std::make_unique<RefTipGift>();
    row->Index = index;
    row->TipGiftType = type;
    row->Desc = "gift " + std::to_string(index);
    RefTipGift::cacheMap.Set(index, std::move(row));
  }
  static void AddGuide(int index, TipGuideType type, float time) {
    auto row = std::make_unique<RefTipGuide>();
    row->Index = index;
    row->TipGuideType = type;
    row->IconStr = "guide_" + std::to_string(index);
    row->Time = time;
    RefTipGuide::cacheMap.Set(index, std::move(row));
  }
  static void AddNews(int index) {
    auto row = std::make_unique<RefTipNews>();
    row->Index = index;
    row->Title = "news " + std::to_string(index);
    RefTipNews::cacheMap.Set(index, std::move(row));
  }
  TipMgr* StartWorld() {
    TipMgr::Instance()->Init();
    if (!ticking) {
      scene->CreateNode("Launch")->AddComponent<TipTicker>();
      ticking = true;
    }
    return TipMgr::Instance();
  }
  // Runs the game until the clock reads `t` seconds.
  void RunTo(double t) {
    int frames = static_cast<int>(std::lround((t - eng::Time::time()) / kDt));
    StepFrames(frames, kDt);
  }
  static int RowIndex(const std::shared_ptr<TipInfo>& tip) {
    if (auto g = std::dynamic_pointer_cast<TipGuideInfo>(tip)) return g->refTipGuide->Index;
    if (auto n = std::dynamic_pointer_cast<TipNewsInfo>(tip)) return n->refTipNews->Index;
    return std::dynamic_pointer_cast<TipGiftInfo>(tip)->refTipGift->Index;
  }

  TipPanel panel;
  bool ticking = false;
};

TEST_F(TipMgrTest, FirstCashGiftAt130SecondsGoldAt180AndAFullPanelStopsBothTimers) {
  AddGift(1, TipGiftType::Cash);
  AddGift(2, TipGiftType::GoldProduct);
  TipGift& gifts = StartWorld()->tipGift;

  RunTo(129.5);
  EXPECT_TRUE(panel.shown.empty());
  RunTo(130);
  ASSERT_EQ(panel.shown.size(), 1u);
  EXPECT_EQ(panel.shown[0].tip->tipType, TipType::Gift);
  EXPECT_EQ(RowIndex(panel.shown[0].tip), 1);
  EXPECT_EQ(gifts.curShowCount, 1);

  RunTo(180);
  ASSERT_EQ(panel.shown.size(), 2u);
  EXPECT_EQ(RowIndex(panel.shown[1].tip), 2);
  EXPECT_EQ(panel.shown[1].at, 180.0);
  EXPECT_EQ(gifts.curShowCount, 2);

  // Full: nothing comes, and both timers wait at zero.
  RunTo(900);
  EXPECT_EQ(panel.shown.size(), 2u);
  EXPECT_EQ(gifts.curTime, 0.f);
  EXPECT_EQ(gifts.curGoldTime, 0.f);

  // Given back: the timers run again from zero, the next gold item 180 s later.
  panel.shown[0].tip->Recycle();
  EXPECT_EQ(gifts.curShowCount, 1);
  panel.shown[1].tip->Recycle();
  EXPECT_EQ(gifts.curShowCount, 0);
  RunTo(1019.5);
  EXPECT_EQ(panel.shown.size(), 2u);
  RunTo(1080);
  std::vector<double> gold;
  for (const auto& s : panel.shown)
    if (RowIndex(s.tip) == 2) gold.push_back(s.at);
  EXPECT_EQ(gold, (std::vector<double>{180.0, 1080.0}));
}

TEST_F(TipMgrTest, TheAttackIncomeBonusBringsLaterGoldItemsSooner) {
  // Two attack-income upgrades at 0.05 and 0.1 per level, at levels 4 and 3: a bonus of 0.5.
  const std::pair<float, int> upgrades[] = {{0.05f, 4}, {0.1f, 3}};
  int index = 1;
  for (auto [profit, level] : upgrades) {
    auto row = std::make_unique<RefUpgrade>();
    row->Index = index;
    row->UpgradeType = UpgradeType::Common;
    row->ProfitType = ProfitType::AttackIncome;
    row->Profit = profit;
    row->Max = 10;
    RefUpgrade::cacheMap.Set(index, std::move(row));
    LocalSave::SetInt(std::to_string(index) + "_UpgradeLv", level);
    ++index;
  }
  UpgradeMgr::Instance()->Init();
  ASSERT_FLOAT_EQ(UpgradeMgr::Instance()->GetProfit(ProfitType::AttackIncome), 0.5f);

  AddGift(2, TipGiftType::GoldProduct);
  StartWorld();
  for (double t : {180.0, 335.0, 490.0, 645.0}) {
    RunTo(t - kDt);
    RunTo(t);
    ASSERT_FALSE(panel.shown.empty());
    EXPECT_EQ(panel.shown.back().at, t);
    panel.shown.back().tip->Recycle();
  }
  EXPECT_EQ(panel.shown.size(), 4u);
  EXPECT_EQ(TipMgr::Instance()->tipGift.goldTime, 155.f);
}

TEST_F(TipMgrTest, LaterCashGiftsComeAt120SecondStepsAboutHalfTheTime) {
  AddGift(1, TipGiftType::Cash);
  StartWorld();
  // The window gives every gift back at once.
  const int expiries = 200;
  size_t seen = 0;
  for (int k = 0; k < expiries; ++k) {
    RunTo(130.0 + 120.0 * k);
    for (; seen < panel.shown.size(); ++seen) panel.shown[seen].tip->Recycle();
  }
  std::vector<double> times = panel.TimesOf(TipType::Gift);
  ASSERT_FALSE(times.empty());
  EXPECT_EQ(times[0], 130.0);
  for (double t : times) EXPECT_EQ(std::fmod(t - 130.0, 120.0), 0.0) << t;
  double share = static_cast<double>(times.size() - 1) / (expiries - 1);
  EXPECT_GT(share, 0.4);
  EXPECT_LT(share, 0.6);
  EXPECT_EQ(TipMgr::Instance()->tipGift.curShowCount, 0);
}

TEST_F(TipMgrTest, WithoutACashRowTheFirstGiftStaysPending) {
  AddGift(1, TipGiftType::None);
  TipGift& gifts = StartWorld()->tipGift;
  RunTo(130);
  // The None row only answers the "no gift" half of later draws; the first draw wants Cash.
  EXPECT_TRUE(panel.shown.empty());
  EXPECT_TRUE(gifts.firstGift);
  EXPECT_EQ(gifts.giftTime, 120.f);
}

TEST_F(TipMgrTest, GiftRewardsScaleWithIncome) {
  AddGift(1, TipGiftType::Cash);
  AddGift(2, TipGiftType::GoldProduct);
  TipGift& gifts = StartWorld()->tipGift;
  std::shared_ptr<TipGiftInfo> cash = gifts.GetGiftTip(TipGiftType::Cash);
  std::shared_ptr<TipGiftInfo> gold = gifts.GetGiftTip(TipGiftType::GoldProduct);
  ASSERT_TRUE(cash && gold);
  EXPECT_EQ(cash->GetRewardCount(), 0.0);

  RewardIncome::PinForTests(100.0);
  std::set<long> cashSteps, goldSteps;
  for (int i = 0; i < 2000; ++i) {
    double c = cash->GetRewardCount(), g = gold->GetRewardCount();
    EXPECT_NEAR(c / 30.0, std::round(c / 30.0), 1e-9);
    EXPECT_NEAR(g / 300.0, std::round(g / 300.0), 1e-9);
    cashSteps.insert(std::lround(c / 30.0));
    goldSteps.insert(std::lround(g / 300.0));
  }
  // r runs over 10..29: cash 300..870, gold 3000..8700.
  std::set<long> all;
  for (long r = 10; r <= 29; ++r) all.insert(r);
  EXPECT_EQ(cashSteps, all);
  EXPECT_EQ(goldSteps, all);
}

TEST_F(TipMgrTest, GuidesWaitForTheirCoolDownAndTheTwoMinuteCheck) {
  AddGuide(1, TipGuideType::Research, 10);
  AddGuide(2, TipGuideType::Farm, 10);
  AddGuide(3, TipGuideType::Spin, 30);
  AddGuide(4, TipGuideType::Shop, 150);
  AddGuide(5, TipGuideType::Upgrade, 0);  // no cool-down: never available
  TipGuide& guides = StartWorld()->tipGuide;
  for (const auto& tip : guides.infoList) EXPECT_FALSE(tip->canUse);

  RunTo(119.5);
  EXPECT_TRUE(panel.shown.empty());
  RunTo(120);
  ASSERT_EQ(panel.shown.size(), 1u);
  EXPECT_EQ(RowIndex(panel.shown[0].tip), 3);  // Shop's 150 s are not over; Research never
  RunTo(240);
  ASSERT_EQ(panel.shown.size(), 2u);
  EXPECT_EQ(RowIndex(panel.shown[1].tip), 4);
  EXPECT_EQ(guides.curShowCount, 2);

  // Two on screen: the guide group stands still.
  RunTo(2000);
  EXPECT_EQ(panel.shown.size(), 2u);
  for (const auto& tip : guides.infoList) {
    auto guide = std::static_pointer_cast<TipGuideInfo>(tip);
    if (guide->refTipGuide->TipGuideType == TipGuideType::Research) {
      EXPECT_TRUE(guide->canUse);  // cooled down, but never offered
      EXPECT_FALSE(guide->CheckCanUse());
    }
  }

  // Spin comes back: its cool-down restarts on recycle and the check timer resumes where it was.
  panel.shown[0].tip->Recycle();
  EXPECT_EQ(std::static_pointer_cast<TipGuideInfo>(panel.shown[0].tip)->curTime, 30.f);
  RunTo(2119.5);
  EXPECT_EQ(panel.shown.size(), 2u);
  RunTo(2120);
  ASSERT_EQ(panel.shown.size(), 3u);
  EXPECT_EQ(RowIndex(panel.shown[2].tip), 3);
  for (const auto& s : panel.shown) {
    EXPECT_NE(RowIndex(s.tip), 1);
    EXPECT_NE(RowIndex(s.tip), 2);
    EXPECT_NE(RowIndex(s.tip), 5);
  }
}

TEST_F(TipMgrTest, NewsWaitsWhileAGuideIsOnScreenAndEachNewsComesOncePerWorld) {
  AddGuide(1, TipGuideType::Mission, 100);
  AddNews(1);
  AddNews(2);
  TipMgr* tips = StartWorld();

  // The guide comes up at 120 and stays until 300; the news clock had 119.5 s when it stopped
  // (the guide group ticks first), so the news needs 60.5 s more.
  RunTo(120);
  ASSERT_EQ(panel.TimesOf(TipType::Guide).size(), 1u);
  EXPECT_FALSE(tips->CanShowNews());
  RunTo(300);
  EXPECT_TRUE(panel.TimesOf(TipType::News).empty());
  panel.shown[0].tip->Recycle();
  EXPECT_TRUE(tips->CanShowNews());
  panel.recycleGuides = true;
  RunTo(360);
  EXPECT_TRUE(panel.TimesOf(TipType::News).empty());
  RunTo(360.5);
  ASSERT_EQ(panel.TimesOf(TipType::News), (std::vector<double>{360.5}));
  std::shared_ptr<TipInfo> first = panel.shown.back().tip;
  EXPECT_FALSE(first->canUse);

  // One news at a time.
  RunTo(1500);
  EXPECT_EQ(panel.TimesOf(TipType::News).size(), 1u);
  first->Recycle();
  EXPECT_FALSE(first->canUse);  // shown once per world
  RunTo(1680);
  ASSERT_EQ(panel.TimesOf(TipType::News).size(), 2u);
  std::shared_ptr<TipInfo> second;
  for (const auto& s : panel.shown)
    if (s.tip->tipType == TipType::News) second = s.tip;
  EXPECT_NE(RowIndex(second), RowIndex(first));
  second->Recycle();
  RunTo(3000);
  EXPECT_EQ(panel.TimesOf(TipType::News).size(), 2u);

  // A new world has every news to tell again. The news clock kept running (empty draws at
  // 1860, 2040, ...), so the next one comes at 3120.
  tips->Clear();
  tips->Init();
  RunTo(3119.5);
  EXPECT_EQ(panel.TimesOf(TipType::News).size(), 2u);
  RunTo(3120);
  EXPECT_EQ(panel.TimesOf(TipType::News).size(), 3u);
  EXPECT_EQ(tips->tipNews.maxShowCount, 1);
}

TEST_F(TipMgrTest, EveryWorldStartRebuildsOneTipPerRowAndOldTipsStayUsable) {
  AddGift(1, TipGiftType::Cash);
  AddGift(2, TipGiftType::GoldProduct);
  AddGuide(1, TipGuideType::Upgrade, 5);
  AddNews(1);
  AddNews(2);
  AddNews(3);
  TipMgr* tips = StartWorld();
  RunTo(130);
  ASSERT_EQ(panel.shown.size(), 2u);  // the guide at 120, the cash gift at 130
  std::shared_ptr<TipInfo> onScreen = panel.shown[1].tip;

  for (int i = 0; i < 2; ++i) {
    tips->Clear();
    EXPECT_EQ(Send::Instance()->HandlerCount(SendType::FloorUpgrade), 0u);
    EXPECT_EQ(Send::Instance()->HandlerCount(SendType::ResearchRefresh), 0u);
    tips->Init();
  }
  EXPECT_EQ(tips->tipGift.infoList.size(), 2u);
  EXPECT_EQ(tips->tipGuide.infoList.size(), 1u);
  EXPECT_EQ(tips->tipNews.infoList.size(), 3u);
  EXPECT_EQ(Send::Instance()->HandlerCount(SendType::FloorUpgrade), 1u);
  EXPECT_EQ(Send::Instance()->HandlerCount(SendType::ResearchRefresh), 1u);
  Send::SendMsg(SendType::ResearchRefresh, ProfitType::AttackIncome);
  Send::SendMsg(SendType::FloorUpgrade);

  // The on-screen counts carry over, and the tip of the old world can still be given back.
  EXPECT_EQ(tips->tipGift.curShowCount, 1);
  EXPECT_FALSE(tips->tipGift.firstGift);
  onScreen->Recycle();
  EXPECT_EQ(tips->tipGift.curShowCount, 0);
  // The first gift of the new world again waits 130 s.
  EXPECT_EQ(tips->tipGift.giftTime, 130.f);
}

TEST_F(TipMgrTest, IconNames) {
  AddGift(1, TipGiftType::Cash);
  AddGift(2, TipGiftType::GoldProduct);
  AddGuide(1, TipGuideType::Spin, 1);
  AddNews(1);
  TipMgr* tips = StartWorld();
  TipInfo& cash = *tips->tipGift.infoList[0];
  TipInfo& gold = *tips->tipGift.infoList[1];
  TipInfo& guide = *tips->tipGuide.infoList[0];
  TipInfo& news = *tips->tipNews.infoList[0];
  TipInfo plain;
  struct Case {
    TipInfo* tip;
    bool isBtnIcon;
    const char* icon;
  };
  const Case cases[] = {{&cash, true, "chest_16"},
                        {&cash, false, "chest_16"},
                        {&gold, true, "Upgrade_MineralTreasure"},
                        {&gold, false, "Upgrade_MineralTreasure"},
                        {&guide, true, "tip!03"},
                        {&guide, false, "guide_1"},
                        {&news, true, "iconNews"},
                        {&plain, false, "tip!03"}};
  for (const Case& c : cases) EXPECT_EQ(c.tip->GetIconStr(c.isBtnIcon, 0), c.icon);
  EXPECT_EQ(cash.tipType, TipType::Gift);
  EXPECT_EQ(guide.tipType, TipType::Guide);
  EXPECT_EQ(news.tipType, TipType::News);
}

}  // namespace
