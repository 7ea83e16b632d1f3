// Event names and their values' text, the bundle's log levels, the social queue and the settings.
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "sdk/SDKBundleSettings.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks what leaves the game as an event and what is held back. Events pass through SDKBundle or
// AnalyticsManager into the shared event record, while social events go through SocialMgr, which
// queues them until its SDK reports success. Each test sends events or log lines and compares the
// resulting text exactly, because names and values are composed into strings on the way. Reading
// the record consumes it, so one test can check several batches in turn.
class AnalyticsTest : public SdkTest {};

TEST_F(AnalyticsTest, EventsSentBeforeTheServiceStartsWaitForIt) {
  // Takes away the running services, so that the events below find nobody to receive them.
  SingletonRegistry::ResetAllForTests();  // a new process: nothing running yet
  eng::Prefs::SetStore(nullptr);
  SDKBundle::TrackCustomEvent("level:WorldNumber_0001:NowLevel_0");
  SDKBundle::OnGameStarted("1");
  // Nothing may reach the record early; the events are kept elsewhere until the service exists and
  // then come out in the order they were sent.
  EXPECT_EQ(SDKServices::Instance()->Events().UnreadCount(), 0u);
  EXPECT_TRUE(log->ContainsPart("The analytics service is not running yet; events wait for it"));
  AnalyticsManager::InstantiateAnalytics();
  std::vector<std::string> lines;
  for (auto& r : TakeEvents()) lines.push_back(r.Line());
  // A line is service, kind and name, followed by the fields as JSON if there are any. The design
  // event has none and ends after its name.
  EXPECT_THAT(lines, ElementsAre("analytics design level:WorldNumber_0001:NowLevel_0",
                                 R"(analytics progression Start:1 {"status":"Start","level":"1"})"));
}

TEST_F(AnalyticsTest, ValuesReadAsTheirDefaultText) {
  struct Case {
    EventValue value;
    const char* text;
  };
  // Doubles keep 15 significant digits and floats 7, which is why 0.15000001f reads as 0.15. Large
  // and small numbers switch to an exponent: a double at 1e15, a float already at 1e7, and 0.00001
  // but not 0.0001. The last row makes sure that a literal is kept as text and does not turn into
  // a bool, to which C++ would readily convert a pointer.
  const Case cases[] = {
      {1500.0, "1500"},    {0.1, "0.1"},
      {1e15, "1E+15"},     {123456789012345678.0, "1.23456789012346E+17"},
      {0.0001, "0.0001"},  {0.00001, "1E-05"},
      {2.5e-7, "2.5E-07"}, {-3.25, "-3.25"},
      {0.0, "0"},          {0.15000001f, "0.15"},
      {15.000001f, "15"},  {1e7f, "1E+07"},
      {42, "42"},          {int64_t{-9000000000}, "-9000000000"},
      {true, "True"},      {false, "False"},
      {"Spin", "Spin"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.DefaultText(), c.text);
}

TEST_F(AnalyticsTest, MapAndListEventsComposeTheirNames) {
  ExpectErrors({"SDKBundle/Event Error: More than"});
  // A map sends one event for each pair, with key and value added to the name; a list, further
  // down, puts all its values into one name.
  AnalyticsManager::TrackCustomEvent("x", EventParams{{"a", 1}, {"b", 2}});
  EXPECT_THAT(TakeDesign(), ElementsAre("x:a:1", "x:b:2"));
  EXPECT_TRUE(log->Contains(" SDKBundle/QelGamesAnalytics: Sending event x:b:2 to LocalAnalytics"));

  // With no pairs there is no event, although the log line about sending still appears.
  AnalyticsManager::TrackCustomEvent("x", EventParams{});
  EXPECT_THAT(TakeDesign(), IsEmpty());
  EXPECT_TRUE(log->Contains(" SDKBundle/QelGamesAnalytics: Sending event x to LocalAnalytics"));

  // Without parameters the bare name goes out. An empty list does the same, unlike the empty map
  // above.
  AnalyticsManager::TrackCustomEvent("x", std::nullopt);
  AnalyticsManager::TrackCustomEvent("x", EventValues{1, 2});
  AnalyticsManager::TrackCustomEvent("y", EventValues{});
  AnalyticsManager::TrackCustomEvent("level:WorldNumber_0001", EventValues{"NowLevel_0"});
  SDKBundle::GameLevelEvent(2, 7);
  SDKBundle::GameProductionEvent(1, 3);
  EXPECT_THAT(TakeDesign(),
              ElementsAre("x", "x:1:2", "y", "level:WorldNumber_0001:NowLevel_0", "level_2_7", "production_1_3"));

  // More than four values: an error line, and the event goes out anyway.
  SDKBundle::TrackCustomEvent("z", EventValues{1, 2, 3, 4, 5});
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error,
                              " SDKBundle/Event Error: More than  4 events count, please use other methods!"));
  EXPECT_THAT(TakeDesign(), ElementsAre("z:1:2:3:4:5"));
  SDKBundle::TrackCustomEvent("w", EventValues{1, 2, 3, 4});
  // Four values are still within the limit, so the count stays at the one line from the call with
  // five.
  EXPECT_EQ(log->Count(" SDKBundle/Event Error: More than  4 events count, please use other methods!"), 1);
}

TEST_F(AnalyticsTest, ProgressionEventsCarryStatusLevelAndScore) {
  // A start has no score and its fields leave it out instead of sending 0. Status and level appear
  // twice, in the name and again in the fields.
  SDKBundle::OnGameStarted("1");
  SDKBundle::GameSuccess("2", 30);
  SDKBundle::GameFailed("3", 4);
  std::vector<std::string> lines;
  for (auto& r : TakeEvents()) lines.push_back(r.Line());
  EXPECT_THAT(lines, ElementsAre(R"(analytics progression Start:1 {"status":"Start","level":"1"})",
                                 R"(analytics progression Complete:2 {"status":"Complete","level":"2","score":30})",
                                 R"(analytics progression Fail:3 {"status":"Fail","level":"3","score":4})"));
}

TEST_F(AnalyticsTest, LogLinesBelowTheLevelAreDropped) {
  ExpectErrors({"SDKBundle/T: err"});
  struct Case {
    QelLogLevel level;
    bool info, warning, error;
  };
  // Each level lets through itself and what is more severe: ERROR one line, WARNING two, DEBUG all
  // three.
  for (const Case& c : {Case{QelLogLevel::ERROR, false, false, true}, Case{QelLogLevel::WARNING, false, true, true},
                        Case{QelLogLevel::DEBUG, true, true, true}}) {
    // The log is emptied for each level, so the size check below counts this round's lines alone
    // and would notice an extra one.
    log->Clear();
    QelLog::Initialize(c.level);
    QelLog::Log("T", "info");
    QelLog::LogW("T", "warn");
    QelLog::LogE("T", "err");
    EXPECT_EQ(log->ContainsAt(eng::LogLevel::Info, " SDKBundle/T: info"), c.info);
    EXPECT_EQ(log->ContainsAt(eng::LogLevel::Warning, " SDKBundle/T: warn"), c.warning);
    EXPECT_EQ(log->ContainsAt(eng::LogLevel::Error, " SDKBundle/T: err"), c.error);
    EXPECT_EQ(log->Lines().size(), size_t(c.info + c.warning + c.error));
  }
  // Switching the log off silences errors too, which no level does.
  QelLog::DisableLogs();
  QelLog::LogE("T", "silenced");
  EXPECT_FALSE(log->ContainsPart("silenced"));
  // A level can be given by name, in lower case as well, or by number. Unknown text gives no value
  // instead of falling back to some level.
  EXPECT_EQ(ParseQelLogLevel("warning"), QelLogLevel::WARNING);
  EXPECT_EQ(ParseQelLogLevel("2"), QelLogLevel::DEBUG);
  EXPECT_EQ(ParseQelLogLevel("loud"), std::nullopt);
}

TEST_F(AnalyticsTest, SocialEventsWaitForTheSdkAndGoOutSimpleOnesFirst) {
  SocialMgr* s = SocialMgr::Instance();
  // Init only starts the SDK. Until Complete is called it is not ready, and everything sent in
  // between has to wait.
  s->Init();
  EXPECT_EQ(social->initCalls, 1);
  SDKBundle::TrackSocialCustomEvent("a", std::nullopt);
  SDKBundle::TrackSocialCustomEvent("b", EventParams{{"k", 1}});
  s->Log_Social_Event("c", std::string("p"), std::nullopt);  // a parameter without a value is no parameter
  s->Log_Social_Event("d", std::string("level"), EventValue(2.5));
  EXPECT_THAT(social->calls, IsEmpty());

  social->Complete(true);
  EXPECT_TRUE(s->isInit);
  // Sent as a, b, c, d but delivered as a, c, b, d: events without parameters have a queue of
  // their own that is emptied first, after the activation.
  EXPECT_THAT(social->calls, ElementsAre("activate", "a", "c", R"(b {"k":1})", R"(d {"level":2.5})"));
  // Both queues have to be empty afterwards, or another start would send the same events again.
  EXPECT_THAT(s->storedEvent, IsEmpty());
  EXPECT_THAT(s->storedComplexEvent, IsEmpty());
  EXPECT_TRUE(log->ContainsPart("Social SDK initialized"));

  social->calls.clear();
  SDKBundle::TrackSocialCustomEvent("e", std::nullopt);
  AnalyticsManager::OnApplicationResume();  // a resume reports an activation again
  EXPECT_THAT(social->calls, ElementsAre("e", "activate"));
}

TEST_F(AnalyticsTest, AFailedSocialStartKeepsTheQueueUntilARetrySucceeds) {
  ExpectErrors({"SDKBundle/QelSDKBundle: Failed to Initialize"});
  SocialMgr* s = SocialMgr::Instance();
  s->Init();
  SDKBundle::TrackSocialCustomEvent("a", EventParams{{"k", "v"}});
  SDKBundle::TrackSocialCustomEvent("b", std::nullopt);
  social->Complete(false);
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, " SDKBundle/QelSDKBundle: Failed to Initialize the Social SDK"));
  EXPECT_THAT(social->calls, IsEmpty());
  // One event in each queue. Only the sum is checked, since what matters is that the failure lost
  // neither.
  EXPECT_EQ(s->storedEvent.size() + s->storedComplexEvent.size(), 2u);

  // While the SDK is not up, a resume tries to start it again; once it is up, the same call
  // reports an activation.
  AnalyticsManager::OnApplicationResume();
  EXPECT_EQ(social->initCalls, 2);
  social->Complete(true);
  EXPECT_THAT(social->calls, ElementsAre("activate", "b", R"(a {"k":"v"})"));
}

TEST_F(AnalyticsTest, SettingsReadTheirFieldsAndReportBadOnes) {
  ExpectErrors({"SDKBundle/SDKBundleSettings: t"});
  auto shipped = SDKBundleSettings::Load();
  ASSERT_NE(shipped, nullptr);
  EXPECT_TRUE(shipped->enableAd);
  EXPECT_FALSE(shipped->androidRewardAdUnitID.empty());
  EXPECT_FALSE(log->ContainsPart("SDKBundleSettings"));  // no complaints about our own file

  // Text that cannot be read as an object gives no settings at all. Valid JSON of the wrong shape,
  // like the array below, counts the same.
  EXPECT_EQ(SDKBundleSettings::Parse("{not json", "t"), nullptr);
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, " SDKBundle/SDKBundleSettings: t: not valid JSON"));
  EXPECT_EQ(SDKBundleSettings::Parse("[1]", "t"), nullptr);

  // Here the text is a proper object, so each field is judged alone: a bad one keeps its default
  // and the good ones next to it are still taken.
  auto s = SDKBundleSettings::Parse(
      R"({"enableAd": "yes", "enableFPS": true, "interstitialIntervalTime": -2,
          "androidRewardAdUnitID": 7, "androidInterstitialAdUnitID": "secret-unit", "enableAds": true})",
      "t");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->enableAd);
  EXPECT_TRUE(s->enableFPS);
  // A negative time is refused like a wrong type, with the same message, and the interval stays at
  // 15.
  EXPECT_FLOAT_EQ(s->interstitialIntervalTime, 15.f);
  EXPECT_EQ(s->androidRewardAdUnitID, "");
  EXPECT_EQ(s->androidInterstitialAdUnitID, "secret-unit");
  EXPECT_TRUE(log->ContainsPart("\"enableAd\" must be true or false"));
  EXPECT_TRUE(log->ContainsPart("\"interstitialIntervalTime\" must be a number"));
  EXPECT_TRUE(log->ContainsPart("\"androidRewardAdUnitID\" must be a text"));
  // A misspelt name is only a warning, because the remaining settings can still be used.
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Warning,
                              " SDKBundle/SDKBundleSettings: t: unknown setting \"enableAds\" ignored"));
  // Messages name the key and never the value of an ad unit id, not even one that was read
  // correctly.
  EXPECT_FALSE(log->ContainsPart("secret-unit"));
}

}  // namespace
