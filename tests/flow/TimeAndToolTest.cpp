/*
 * Pins down the ToolMgr helpers for duration texts, random ranges, interpolation, rotation and
 * delays, and the time stamps and play minutes of TimeMgr. Time is driven by hand, through a clock
 * set to exact milliseconds or frames begun by the test. SetUp gives Prefs a new in-memory store,
 * so a minute count stored by one test does not leak into the next.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/CurrentWorld.h"
#include "base/Send.h"
#include "base/ToolMgr.h"
#include "battle/RoadMgr.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/time/Time.h"
#include "flow/TimeMgr.h"
#include "progression/MissionType.h"
#include "support/Fixture.h"

namespace {

class TimeAndToolTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    fgtest::WorldTest::SetUp();
    eng::Prefs::SetStore(std::make_shared<eng::MemoryPrefs>());
  }
};

// The flag matters for zero seconds: it picks "00:00" over "--:--". Fractions are cut, and from
// one hour on just the largest unit is shown, so 86399 seconds read "23hour".
TEST_F(TimeAndToolTest, DurationTexts) {
  struct Case {
    float seconds;
    bool zero;
    const char* text;
  } cases[] = {{0, false, "--:--"},      {0, true, "00:00"},     {59.9f, false, "00:59"},
               {61, false, "01:01"},     {3599, false, "59:59"}, {3600, false, "1hour"},
               {86399, false, "23hour"}, {86400, false, "1day"}, {3 * 86400 + 5, false, "3day"}};
  for (auto& c : cases) EXPECT_EQ(ToolMgr::GetTimeDesc(c.seconds, c.zero), c.text) << c.seconds;
}

TEST_F(TimeAndToolTest, RangeWithMaxIncludesBothEnds) {
  std::set<int> seen;
  // With even draws, the chance that 300 of them miss one of three values is negligible.
  for (int i = 0; i < 300; ++i) seen.insert(ToolMgr::RangeWithMax(1, 3));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(ToolMgr::RangeWithMax(4, 4), 4);
}

TEST_F(TimeAndToolTest, LerpAndRotation) {
  EXPECT_EQ(ToolMgr::Lerp(0, 10, -1.f), 0);
  EXPECT_EQ(ToolMgr::Lerp(0, 10, 0.55f), 5);  // truncated
  // The step is truncated, not the result: 10 + int(-5.5) is 5, while cutting 4.5 would give 4.
  EXPECT_EQ(ToolMgr::Lerp(10, 0, 0.55f), 5);
  EXPECT_EQ(ToolMgr::Lerp(0, 10, 2.f), 10);
  // The offset from the pivot turns from +x to +z, and the height of 7 is dropped.
  eng::Vec3 p = ToolMgr::GetRotPos({2, 7, 1}, {1, 0, 1}, 90.f, true);
  EXPECT_NEAR(p.x, 1.f, 1e-5f);
  EXPECT_NEAR(p.z, 2.f, 1e-5f);
  EXPECT_FLOAT_EQ(p.y, 0.f);
}

TEST_F(TimeAndToolTest, TimeStampRounding) {
  clock->SetMilliseconds(1000);
  EXPECT_EQ(TimeMgr::GetTimeStamp(true), 1);
  clock->SetMilliseconds(1500);
  EXPECT_EQ(TimeMgr::GetTimeStamp(true), 2);  // halves to even
  clock->SetMilliseconds(2500);
  EXPECT_EQ(TimeMgr::GetTimeStamp(true), 2);
  EXPECT_EQ(TimeMgr::GetTimeStamp(false), 2500);
}

TEST_F(TimeAndToolTest, PlayMinutesCountOnlyWithAnOpenFloor) {
  struct Catch {
    int playTime = 0;
    void On(const Objs& o) {
      if (o[0].As<MissionType>() == MissionType::PlayTime && o[1].As<double>() == 1.0 && o[2].As<int>() == 0)
        ++playTime;
    }
  } c;
  Send::RegisterMsg(SendType::MissionValueAdd, BroadcastCallBack(&c, &Catch::On));
  CurrentWorld::SetGameLv(2);
  auto* tm = TimeMgr::Instance();
  tm->Init();
  RoadMgr::Instance()->m_RoadFLV = -1;
  for (int i = 0; i < 4000; ++i) {
    eng::Time::BeginFrame(1.f / 60.f);
    tm->Update();
  }
  EXPECT_EQ(tm->CountMinute(), 0);
  RoadMgr::Instance()->m_RoadFLV = 0;
  // 3600 frames make the minute; one more allows for float rounding. The 66 seconds without a
  // floor must not be carried over, or a second minute would be counted.
  for (int i = 0; i < 3601; ++i) {
    eng::Time::BeginFrame(1.f / 60.f);
    tm->Update();
  }
  EXPECT_EQ(tm->CountMinute(), 1);
  // The key ends in the game level set above.
  EXPECT_EQ(eng::Prefs::GetInt("CountMinute2", 0), 1);
  EXPECT_EQ(c.playTime, 1);
  EXPECT_TRUE(log->Contains("【log】day :0,minute : 1"));
}

TEST_F(TimeAndToolTest, DelayCallBackWaitsScaledSeconds) {
  int called = 0;
  ToolMgr::DelayCallBack([&] { ++called; }, 0.5f);
  StepFrames(29);
  EXPECT_EQ(called, 0);
  // Half a second is due around frame 30; stepping two frames leaves room for rounding.
  StepFrames(2);
  EXPECT_EQ(called, 1);
}

}  // namespace
