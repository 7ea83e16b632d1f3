// Install-day play minutes: the minute events, the no-ad minutes, the stop at 100 and the day key.
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/text/DateText.h"
#include "engine/text/NumText.h"
#include "sdk/AdManager.h"
#include "sdk/QelSDKTime.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr int64_t kDay = 86400;

class QelSDKTimeTest : public SdkTest {
 protected:
  // Each call puts a new node with its own counter into the scene, so a restart has to destroy the
  // old node first or both would count.
  QelSDKTime* StartCounter() { return scene->CreateNode("QelSDKBundle")->AddComponent<QelSDKTime>(); }

  // "name@seconds" of every minute event since the previous read.
  std::vector<std::string> TakeMinuteEvents() {
    std::vector<std::string> out;
    // Reading empties the event list, so an event returned here is no longer there for TakeDesign,
    // and the other way round.
    for (auto& r : TakeEvents())
      if (r.kind == "design") out.push_back(r.name + "@" + eng::ToText(SecondsOf(r)));
    return out;
  }
};

TEST_F(QelSDKTimeTest, FirstStartSendsMinuteZeroOnceAndStampsToday) {
  clock->SetSeconds(kStartSeconds + 5 * 3600);  // 05:00 UTC: the date, not the hour, is stored
  QelSDKTime* t = StartCounter();
  StepFrames(1, 0.25f);
  EXPECT_THAT(TakeDesign(), ElementsAre("minutes:0", "minutes_noAD:0"));
  EXPECT_EQ(eng::Prefs::GetString("QelSDK_FIRST_TIME_KEY"), "12/23/2026 12:00:00 AM");
  // The default of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(eng::Prefs::GetInt("QelSDK_COUNT_MINUTE_KEY", -1), 0);
  EXPECT_EQ(eng::Prefs::GetInt("QelSDK_COUNT_REAL_MINUTE_KEY", -1), 0);
  EXPECT_EQ(eng::Prefs::GetInt("QelSDK_COUNT_DAY_KEY", -1), 0);
  EXPECT_EQ(t->CountDayKey(), 0);

  // A restart the same day sends nothing at start and keeps the stored date.
  eng::Node::DestroyImmediate(t->node());
  StartCounter();
  StepFrames(1, 0.25f);
  EXPECT_THAT(TakeDesign(), IsEmpty());
}

TEST_F(QelSDKTimeTest, MinutesWithAnAdOnScreenAreNotCountedAsNoAdMinutes) {
  StartCounter();
  AdManager* ads = AdManager::Instance();
  // 0.25 is exact in binary, so the frame times add up to whole minutes without rounding error.
  const float dt = 0.25f;
  StepSeconds(70.f, dt);
  // The ad runs from second 70 to 90. The second no-ad minute has 10 seconds before it and needs
  // 50 after it, so it ends at 140; the third would end at 200, past the 180 played, which leaves
  // the no-ad count at 2.
  ads->SetIsPlayingAD(true);  // 20 seconds of ad inside the second minute
  StepSeconds(20.f, dt);
  ads->SetIsPlayingAD(false);
  StepSeconds(90.f, dt);
  EXPECT_THAT(TakeMinuteEvents(),
              ElementsAre("minutes:0@0.25", "minutes_noAD:0@0.25", "minutes:1@60", "minutes_noAD:1@60", "minutes:2@120",
                          "minutes_noAD:2@140", "minutes:3@180"));
  EXPECT_EQ(eng::Prefs::GetInt("QelSDK_COUNT_MINUTE_KEY"), 3);
  EXPECT_EQ(eng::Prefs::GetInt("QelSDK_COUNT_REAL_MINUTE_KEY"), 2);
}

TEST_F(QelSDKTimeTest, CountingStopsAtOneHundredAndAfterTheInstallDay) {
  struct Case {
    const char* name;
    int storedMinutes;
    int64_t firstDay;  // seconds of the stored first-start date
    int64_t now;       // clock at start
    float play;        // seconds played
    std::vector<std::string> events;
    int dayKey;
  };
  // In the first case 240 seconds hold four minutes, but from 98 only 99 and 100 are sent. In the
  // last, play starts 30 seconds before midnight, so the first minute ends at 00:00:30 of the next
  // day: it is still sent as 6, and the other 120 seconds send nothing.
  const std::vector<Case> cases = {
      {"the hundredth minute is the last",
       98,
       kStartSeconds,
       kStartSeconds,
       240.f,
       {"minutes:99", "minutes_noAD:99", "minutes:100", "minutes_noAD:100"},
       0},
      {"a restart on the next day counts nothing", 5, kStartSeconds, kStartSeconds + kDay + 10, 180.f, {}, 1},
      {"midnight passes during play: the minute that ends on the new day is the last",
       5,
       kStartSeconds,
       kStartSeconds + kDay - 30,
       180.f,
       {"minutes:6", "minutes_noAD:6"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the keys left by the case before, the day key among them,
    // have to go first.
    eng::Prefs::DeleteAll();
    eng::Prefs::SetInt("QelSDK_COUNT_MINUTE_KEY", c.storedMinutes);
    eng::Prefs::SetInt("QelSDK_COUNT_REAL_MINUTE_KEY", c.storedMinutes);
    eng::Prefs::SetString("QelSDK_FIRST_TIME_KEY", eng::DateTimeToText(c.firstDay));
    clock->SetSeconds(c.now);
    QelSDKTime* t = StartCounter();
    StepSeconds(c.play, 0.5f);
    EXPECT_THAT(TakeDesign(), ElementsAreArray(c.events));
    EXPECT_EQ(t->CountDayKey(), c.dayKey);
    EXPECT_EQ(eng::Prefs::GetInt("QelSDK_COUNT_DAY_KEY", -1), c.dayKey);
    // Left alive, this counter would keep running in the shared scene during the next case.
    eng::Node::DestroyImmediate(t->node());
  }
}

TEST_F(QelSDKTimeTest, AnUnreadableFirstDateCountsFromToday) {
  eng::Prefs::SetInt("QelSDK_COUNT_MINUTE_KEY", 3);
  eng::Prefs::SetInt("QelSDK_COUNT_REAL_MINUTE_KEY", 3);
  eng::Prefs::SetString("QelSDK_FIRST_TIME_KEY", "not a date");
  QelSDKTime* t = StartCounter();
  StepFrames(1, 0.25f);
  // This must not be an Error line: the test declares none with ExpectErrors, so TearDown would
  // fail it.
  EXPECT_TRUE(log->ContainsPart("Unreadable first start date \"not a date\""));
  EXPECT_EQ(t->FirstTime(), kStartSeconds);
  EXPECT_EQ(t->CountDayKey(), 0);
  EXPECT_EQ(eng::Prefs::GetString("QelSDK_FIRST_TIME_KEY"), "not a date");  // nothing is written
}

}  // namespace
