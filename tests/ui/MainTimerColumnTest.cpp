// The timer column: a row per running boost with its remaining time, refreshed once a second,
// gone when the boost ends; the column is exactly as tall as its shown rows.
#include "MainScreenFixture.h"
#include "base/LocalSave.h"
#include "engine/ui/RectTransform.h"

namespace {

using fgtest::MainScreenTest;

class MainTimerColumnTest : public MainScreenTest {
 protected:
  std::string Row(const char* name) { return std::string("Root/Top/LeftPanel/TimeProgress/") + name; }
  float ColumnHeight() {
    return MainNode("Root/Top/LeftPanel/TimeProgress")->GetComponent<eng::RectTransform>()->sizeDelta().y;
  }
  static constexpr float kPitch = 72.f;  // row height and spacing of the template
};

TEST_F(MainTimerColumnTest, RowsCountDownOnceASecondAndLeaveWhenTheirBoostEnds) {
  StartGame(0);
  EXPECT_EQ(ColumnHeight(), 0.f);
  Send::SendMsg(SendType::OpenBoost);
  ASSERT_TRUE(MainShown(Row("Boost")));
  EXPECT_EQ(MainText(Row("Boost/Text")), "05:00");
  EXPECT_EQ(ColumnHeight(), kPitch);
  StepSeconds(0.5f);
  EXPECT_EQ(MainText(Row("Boost/Text")), "05:00") << "labels change once a second, not every frame";
  StepSeconds(0.6f);
  EXPECT_EQ(MainText(Row("Boost/Text")), "04:59");  // as refreshed at 1 s

  Send::SendMsg(SendType::OpenAutoCollect);
  EXPECT_TRUE(MainShown(Row("AutoCollect")));
  EXPECT_EQ(MainText(Row("AutoCollect/Text")), "10:00");
  EXPECT_EQ(ColumnHeight(), 2 * kPitch);

  StepSeconds(300.f, 0.05f);  // the speed boost has run out, collection has not
  EXPECT_FALSE(MainShown(Row("Boost")));
  EXPECT_TRUE(MainShown(Row("AutoCollect")));
  EXPECT_EQ(ColumnHeight(), kPitch);

  StepSeconds(301.f, 0.05f);
  EXPECT_FALSE(MainShown(Row("AutoCollect")));
  EXPECT_EQ(ColumnHeight(), 0.f);
}

TEST_F(MainTimerColumnTest, StoredDoubleIncomeShowsItsRowFromTheStartAndABuyAddsToIt) {
  LocalSave::SetString(LocalSave::WorldKey("SHOPBOOSTTIME", 1), "100");
  StartGame(0);
  ASSERT_TRUE(MainShown(Row("DoubleIncome")));
  EXPECT_EQ(MainText(Row("DoubleIncome/Text")), "01:40");
  EXPECT_EQ(ColumnHeight(), kPitch);

  Send::SendMsg(SendType::OpenDoubleIncome, 3600.0);
  StepSeconds(1.f);
  EXPECT_EQ(MainText(Row("DoubleIncome/Text")), "1hour");
}

}  // namespace
