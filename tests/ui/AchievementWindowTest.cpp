// The achievement window: a recycling list of every achievement, claiming a reached one, the
// notice with the damage profit, and the interstitial after its OK.
#include <gtest/gtest.h>

#include <algorithm>

#include "ProgressScreensFixture.h"
#include "engine/ui/RecycleList.h"
#include "progression/AchievementData.h"
#include "progression/AchievementMgr.h"
#include "ui/screens/AchievementView.h"
#include "ui/screens/AchievementWindow.h"

namespace {

class AchievementWindowTest : public fgtest::ProgressScreensTest {
 protected:
  // The cell now showing the achievement with this row key, or nullptr.
  eng::Node* CellOf(int rowIndex) {
    eng::RecycleList* list = AchievementWindow::Instance()->circularScroll.get();
    for (auto [cell, id] : list->VisibleCells()) {
      auto* view = cell->GetComponent<AchievementView>();
      if (view && view->data && view->achievementID == rowIndex) return cell;
    }
    return nullptr;
  }
  std::string TextIn(eng::Node* cell, const char* path) { return cell->Find(path)->GetComponent<eng::Text>()->text(); }
  bool ShownIn(eng::Node* cell, const char* path) { return cell->Find(path)->activeInHierarchy(); }
  void Kills(AchievementType type, int n) { Send::SendMsg(SendType::AddAchievement, type, int32_t{n}); }
};

TEST_F(AchievementWindowTest, TheListRecyclesItsCellsOverEveryAchievement) {
  StartGame();
  Kills(AchievementType::Kill_1, 40);
  Open("AchievementWindow");
  AchievementWindow* win = AchievementWindow::Instance();
  eng::RecycleList* list = win->circularScroll.get();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(win->dataList.size(), 11u);
  EXPECT_EQ(list->count(), 11);
  EXPECT_LT(list->CellCount(), 11);  // only the cells the view can show

  eng::Node* first = CellOf(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TextIn(first, "BG/txtDesc"), "在大楼里击败2000个敌人");  // Difficulty 2 x 1000
  EXPECT_EQ(TextIn(first, "BG/Top/txtReward"), "损害利润 X1.5");
  eng::Node* floor1 = CellOf(2);
  ASSERT_NE(floor1, nullptr);
  EXPECT_EQ(TextIn(floor1, "BG/fillBg/Text"), "40/100");
  EXPECT_FLOAT_EQ(floor1->Find("BG/fillBg/fill")->GetComponent<eng::Image>()->fillAmount(), 0.4f);
  EXPECT_TRUE(ShownIn(floor1, "BG/btnGet/unActive"));
  EXPECT_FALSE(ShownIn(floor1, "BG/imgComplete"));

  // Scrolled to the end, the recycled cells show the last rows with their own texts.
  list->ScrollTo(1.f);
  StepFrames(1);
  eng::Node* last = CellOf(11);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(TextIn(last, "BG/txtDesc"), "在第10层击败500个敌人");
  EXPECT_EQ(TextIn(last, "BG/Top/txtReward"), "损害利润 X2");
  EXPECT_EQ(CellOf(1), nullptr);

  // Reopened, the list starts from the top again one frame later.
  AchievementWindow::CloseThis();
  Open("AchievementWindow");
  ASSERT_NE(CellOf(1), nullptr);
}

TEST_F(AchievementWindowTest, ClaimingAReachedGoalShowsItsProfitAndOKMayShowAnInterstitial) {
  StartGame();
  inter->SucceedLoad();
  Kills(AchievementType::Kill_1, 60);
  Open("AchievementWindow");
  eng::Node* cell = CellOf(2);
  ASSERT_NE(cell, nullptr);
  auto data = cell->GetComponent<AchievementView>()->data;

  // Before the goal: the press does nothing.
  cell->Find("BG/btnGet")->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(data->State(), AchievementState::Doing);
  EXPECT_FALSE(Shown("Win_AchievementWindow/Root/Complete"));

  // The open window keeps counting: the report that reaches the goal lifts the cover on refresh.
  Kills(AchievementType::Kill_1, 40);
  AchievementWindow::Instance()->circularScroll->RefreshVisible();
  EXPECT_EQ(TextIn(cell, "BG/fillBg/Text"), "100/100");
  EXPECT_FALSE(ShownIn(cell, "BG/btnGet/unActive"));

  cell->Find("BG/btnGet")->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(data->State(), AchievementState::Complete);
  EXPECT_FLOAT_EQ(AchievementMgr::Instance()->GetProfit(), 1.1f);
  EXPECT_TRUE(Shown("Win_AchievementWindow/Root/Complete"));
  EXPECT_EQ(TextAt("Win_AchievementWindow/Root/Complete/txtTip"), "损害利润 X1.1");
  EXPECT_TRUE(ShownIn(cell, "BG/imgComplete"));
  EXPECT_FALSE(ShownIn(cell, "BG/btnGet"));

  // A second press on the claimed row changes nothing.
  cell->Find("BG/btnGet")->GetComponent<eng::Button>()->Click();
  EXPECT_FLOAT_EQ(AchievementMgr::Instance()->GetProfit(), 1.1f);

  const int shown = inter->showRequests;
  Tap("Win_AchievementWindow/Root/Complete/btnOK");
  EXPECT_FALSE(Shown("Win_AchievementWindow/Root/Complete"));
  // The interstitial waits until the window has gone: never over the player's reward.
  EXPECT_EQ(inter->showRequests, shown);
  EXPECT_TRUE(IsOpen("AchievementWindow"));
  StepSeconds(1.f);
  EXPECT_EQ(inter->showRequests, shown);
  Tap("Win_AchievementWindow/Root/BG/btnClose");
  EXPECT_FALSE(IsOpen("AchievementWindow"));
  StepSeconds(0.5f);
  EXPECT_EQ(inter->showRequests, shown + 1);
}

}  // namespace
