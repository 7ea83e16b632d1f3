// The mission window: rows of the three current missions, collecting one (its diamonds fly to the
// counter), the slide-out during which the window is locked, and the slide-in of the new mission.
#include <gtest/gtest.h>

#include "base/Lang.h"
#include "battle/AutoTipGBMgr.h"
#include "engine/ui/Text.h"

#include "ProgressScreensFixture.h"
#include "base/LocalSave.h"
#include "progression/MissionInfo.h"
#include "progression/MissionMgr.h"
#include "ui/screens/MissionWindow.h"

namespace {

const std::string kRow = "Win_MissionWindow/Root/BG/missions/mission";

class MissionWindowTest : public fgtest::ProgressScreensTest {
 protected:
  std::string Row(int i, const char* part) { return kRow + std::to_string(i) + "/" + part; }
  float FillOf(int i) { return At(Row(i, "BG/fillBg/fill"))->GetComponent<eng::Image>()->fillAmount(); }
  float SlideOf(int i) { return At(Row(i, "BG"))->localPosition().x; }
  void UnlockFloors(int n) {
    for (int i = 0; i < n; ++i) Send::SendMsg(SendType::MissionValueAdd, MissionType::UnLockRoad, 1.0, int32_t{i});
  }
};

TEST_F(MissionWindowTest, RowsDescribeTheCurrentMissionsAndFollowTheirProgress) {
  SetIncome(0);                      // no earn or spend missions without income
  LocalSave::SetInt("ROADFLV1", 0);  // the free first floor is bought: its Attack row can be offered
  StartGame();
  Open("MissionWindow");
  // A new game: the first two table rows, then a generated play-time mission.
  EXPECT_EQ(TextAt(Row(0, "BG/Text")), "开放2个楼层");
  EXPECT_EQ(TextAt(Row(0, "BG/btnCollect/txtCount")), "5");
  EXPECT_EQ(TextAt(Row(1, "BG/Text")), "在第1层击中敌人100次");
  auto slot2 = MissionMgr::Instance()->GetMissionInfo(2);
  ASSERT_NE(slot2, nullptr);
  EXPECT_EQ(slot2->MissionType(), MissionType::PlayTime);
  EXPECT_EQ(TextAt(Row(2, "BG/Text")), "玩了" + std::to_string(static_cast<int>(slot2->TargetValue())) + "分钟");
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Shown(Row(i, "BG/btnCollect/btnCollectUnactive"))) << i;
    EXPECT_EQ(FillOf(i), 0.f) << i;
  }
  EXPECT_FALSE(Shown(kRow));  // the template itself stays hidden

  // Generated amounts show in the big-number display.
  slot2->SetData(MissionType::Earn, 180000, 4);
  Send::SendMsg(SendType::MissionValueAdd, MissionType::Earn, 45000.0, int32_t{-1});
  EXPECT_EQ(TextAt(Row(2, "BG/Text")), "赚取180K现金");
  EXPECT_EQ(TextAt(Row(2, "BG/btnCollect/txtCount")), "4");
  EXPECT_FLOAT_EQ(FillOf(2), 0.25f);

  // Progress reports refresh the open window.
  UnlockFloors(1);
  EXPECT_FLOAT_EQ(FillOf(0), 0.5f);
  EXPECT_TRUE(Shown(Row(0, "BG/btnCollect/btnCollectUnactive")));
  UnlockFloors(1);
  EXPECT_FLOAT_EQ(FillOf(0), 1.f);
  EXPECT_FALSE(Shown(Row(0, "BG/btnCollect/btnCollectUnactive")));

  // A collect that cannot be completed pays nothing and says how far the mission is.
  Tap(Row(1, "BG/btnCollect"));
  EXPECT_TRUE(TakeCoins().empty());
  eng::Node* tip = AutoTipGBMgr::tip().empty() ? nullptr : AutoTipGBMgr::tip()[0];
  ASSERT_NE(tip, nullptr);
  EXPECT_NE(tip->Find("Text")->GetComponent<eng::Text>()->text().find(Lang::Get("claim.notYet").substr(0, 6)),
            std::string::npos);
  EXPECT_FALSE(MissionWindow::Instance()->inAnim);
}

TEST_F(MissionWindowTest, CollectingFliesItsDiamondsSlidesOutLocksTheWindowAndSlidesTheNextMissionIn) {
  LocalSave::SetInt("ROADFLV1", 0);
  StartGame();
  UnlockFloors(2);
  Open("MissionWindow");
  MissionWindow* win = MissionWindow::Instance();
  const double diamonds = Diamond();
  const eng::Vec3 button = At(Row(0, "BG/btnCollect"))->position();

  Tap(Row(0, "BG/btnCollect"));
  EXPECT_EQ(Diamond(), diamonds + 5);
  auto flown = TakeCoins();
  ASSERT_EQ(flown.size(), 1u);
  EXPECT_EQ(flown[0].type, CurrencyType::Diamond);
  EXPECT_EQ(flown[0].count, 5);
  EXPECT_EQ(flown[0].from, button);
  EXPECT_TRUE(win->inAnim);

  // Mid-slide: the row is on its way out, the list does not refresh, close and collect do nothing.
  StepSeconds(0.25f);
  EXPECT_GT(SlideOf(0), 100.f);
  EXPECT_EQ(TextAt(Row(0, "BG/Text")), "开放2个楼层");
  Tap("Win_MissionWindow/Root/BG/btnClose");
  EXPECT_TRUE(IsOpen("MissionWindow"));
  Tap(Row(0, "BG/btnCollect"));
  EXPECT_EQ(Diamond(), diamonds + 5);
  EXPECT_TRUE(TakeCoins().empty());

  // Out: the slot's next table row slides in from the left.
  StepSeconds(0.3f);
  EXPECT_FALSE(win->inAnim);
  EXPECT_EQ(TextAt(Row(0, "BG/Text")), "开放3个楼层");
  EXPECT_LT(SlideOf(0), -100.f);
  EXPECT_FLOAT_EQ(FillOf(0), 2.f / 3.f);  // floors opened before the row was handed out count
  StepSeconds(0.6f);
  EXPECT_EQ(SlideOf(0), 0.f);
  EXPECT_EQ(SlideOf(1), 0.f);  // the other rows never moved

  Tap("Win_MissionWindow/Root/BG/btnClose");
  EXPECT_FALSE(IsOpen("MissionWindow"));
}

TEST_F(MissionWindowTest, ATargetOfZeroIsCoveredAndNeverCollectsAndAnEmptySlotIsHidden) {
  StartGame();
  auto slot = MissionMgr::Instance()->GetMissionInfo(2);
  slot->SetData(MissionType::PlayTime, 0, 3);
  Open("MissionWindow");
  EXPECT_TRUE(Shown(kRow + "2"));
  EXPECT_TRUE(Shown(Row(2, "BG/btnCollect/btnCollectUnactive")));
  const double diamonds = Diamond();
  Tap(Row(2, "BG/btnCollect"));
  EXPECT_TRUE(TakeCoins().empty());
  EXPECT_EQ(Diamond(), diamonds);
  EXPECT_FALSE(MissionWindow::Instance()->inAnim);

  MissionWindow::CloseThis();
  slot->SetData(MissionType::Null, 0, 0);
  Open("MissionWindow");
  EXPECT_FALSE(Shown(kRow + "2"));
  EXPECT_TRUE(Shown(kRow + "1"));
}

}  // namespace
