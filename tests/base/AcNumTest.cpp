#include <gtest/gtest.h>

#include <limits>

#include "base/AcNumMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefUnits.h"
#include "support/Fixture.h"

namespace {

class AcNumTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    fgtest::WorldTest::SetUp();
    RefDataMgr::Instance()->InitBasic();
  }
};

TEST_F(AcNumTest, DisplayTable) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0.4, "0"},     {0.5, "1"},        {999, "999"},      {999.6, "1000"}, {1000, "1K"},
      {1500, "1.5K"}, {1234567, "1.2M"}, {999960, "1000K"}, {1e9, "1B"},     {2.5e12, "2.5T"},
      {1e15, "1aa"},  {1050, "1.1K"},    {1049, "1K"},      {-5, "-5"},
  };
  for (auto& c : cases) EXPECT_EQ(AcNumMgr::ACNum(c.v, false, 3), c.text) << c.v;
  EXPECT_EQ(AcNumMgr::ACNum(12.34, true, 3), "12.3");
  // Every power of a thousand the table covers shows a suffix, up to the largest double. The
  // repeated division drifts below a whole power, so 1e300 reads 1000 of the 99th suffix.
  EXPECT_EQ(AcNumMgr::ACNum(1e300, false, 3), std::string("1000") + AcNumMgr::GetUnit(99));
  EXPECT_FALSE(AcNumMgr::GetUnit(100).empty());
  EXPECT_FALSE(AcNumMgr::ACNum(1.7976931348623157e308, false, 3).empty());
}

TEST_F(AcNumTest, SuffixRowsAndTheEndOfTheTable) {
  int n = static_cast<int>(RefUnits::cacheMap.size());
  ASSERT_GT(n, 5);
  EXPECT_EQ(AcNumMgr::GetUnit(0), "");
  EXPECT_EQ(AcNumMgr::GetUnit(1), RefUnits::GetRef(0)->Part);
  EXPECT_EQ(AcNumMgr::GetUnit(n - 1), RefUnits::GetRef(n - 2)->Part);
  EXPECT_EQ(AcNumMgr::GetUnit(n), "");  // the last row is never shown
  EXPECT_EQ(AcNumMgr::GetNumToUnit(1000), "");
  EXPECT_EQ(AcNumMgr::GetNumToUnit(1001), "K");
  EXPECT_EQ(AcNumMgr::ACNumToRound(0.4, 3), "0");
  EXPECT_EQ(AcNumMgr::ACNumToRound(1500, 3), "2K");
  EXPECT_EQ(AcNumMgr::ACNum(1500.0, false, 3), "1.5K");
  EXPECT_EQ(AcNumMgr::ACNum(1500, false, 3), "1K");  // the integer form truncates
  EXPECT_EQ(AcNumMgr::ACNum(static_cast<int>(1999999), false, 3), "1M");
}

}  // namespace

namespace {

TEST_F(AcNumTest, ScientificAndEngineeringNotation) {
  using N = AcNumMgr::Notation;
  struct Case {
    double v;
    const char* scientific;
    const char* engineering;
  } cases[] = {
      {999, "999", "999"},  // below the limit every notation writes the number itself
      {1000, "1.00e3", "1.0e3"},
      {1500, "1.50e3", "1.5e3"},
      {1234567, "1.23e6", "1.2e6"},
      {1.234e15, "1.23e15", "1.2e15"},
      {123.44e12, "1.23e14", "123.4e12"},
      {9.999e5, "1.00e6", "999.9e3"},  // rounding carries into the next power
      {999960, "1.00e6", "1.0e6"},
      {1e300, "1.00e300", "1.0e300"},
  };
  for (auto& c : cases) {
    AcNumMgr::SetNotation(N::Scientific);
    EXPECT_EQ(AcNumMgr::ACNum(c.v, false, 3), c.scientific) << c.v;
    AcNumMgr::SetNotation(N::Engineering);
    EXPECT_EQ(AcNumMgr::ACNum(c.v, false, 3), c.engineering) << c.v;
  }
  AcNumMgr::SetNotation(N::Scientific);
  EXPECT_EQ(AcNumMgr::ACNum(12.34, true, 3), "12.3");
  // Infinity has no exponent to write: it takes the suffix path.
  EXPECT_FALSE(AcNumMgr::ACNum(std::numeric_limits<double>::infinity(), false, 3).empty());
  AcNumMgr::SetNotation(N::Suffix);
  EXPECT_EQ(AcNumMgr::ACNum(1500.0, false, 3), "1.5K");
}

}  // namespace
