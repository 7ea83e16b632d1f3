// The bundle as the game runs it on the desktop: started from its scene object with the shipped
// settings, the simulated ad network, the local social SDK and the event log in the save folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "sdk/AdManager.h"
#include "sdk/AnalyticsManager.h"
#include "sdk/QelCoDelegator.h"
#include "sdk/QelSDKBundleBehaviour.h"
#include "sdk/QelSDKTime.h"
#include "sdk/SDKBundle.h"
#include "sdk/SDKServices.h"
#include "sdk/SocialMgr.h"
#include "sdk/sim/AdSimControl.h"
#include "sdk/sim/EventLog.h"
#include "sdk/sim/LocalAnalytics.h"
#include "support/Fixture.h"

namespace {

using ::testing::Contains;
using ::testing::Not;

// Runs the whole chain as the desktop game does: the bundle component starts analytics and ads,
// the simulated network loads and plays them, and each event ends up both in memory and in a file.
// Nothing is reported by hand; tests step time and watch what follows, with a headless overlay in
// place of the ad window. The save folder, the overlay and the log level have to be set before
// StartBundle, since starting the bundle already uses them. A few tests swap the resource root to
// supply other settings.
class BundleTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Prefs::SetStore(nullptr);
    // At a lower level the info lines that these tests look for would be dropped.
    QelLog::Initialize(QelLogLevel::DEBUG);
    // The root is shared by the whole process and some tests point it elsewhere, so it is
    // remembered here and put back in TearDown.
    assetRoot = eng::Resources::Root();
    saveDir = TempDir();
    SDKBundle::SetSaveDir(saveDir);
    // Closes an ad by itself when its countdown is over, unless a test turns autoClose off.
    overlay = std::make_shared<HeadlessAdOverlay>();
    SDKServices::Instance()->SetOverlayPresenter(overlay);
  }
  void TearDown() override {
    eng::Resources::SetRoot(assetRoot);
    WorldTest::TearDown();
  }

  // Without a parent the node lies at the root of the scene, the only place where the bundle
  // agrees to start.
  QelSDKBundleBehaviour* StartBundle(eng::Node* parent = nullptr) {
    return scene->CreateNode("QelSDKBundle", parent)->AddComponent<QelSDKBundleBehaviour>();
  }

  // Steps frames until cond holds; false after `seconds`.
  template <class F>
  bool StepUntil(F cond, float seconds, float dt = 1.f / 60.f) {
    // The condition is tested before each step, so one that already holds costs no time. The extra
    // round makes up for the fraction lost when the frame count is cut to an int.
    for (int i = 0; i < static_cast<int>(seconds / dt) + 1; ++i) {
      if (cond()) return true;
      StepFrames(1, dt);
    }
    // Looks once more, because the last frame stepped may be the one that made it true.
    return cond();
  }

  static bool Ready() { return AdManager::Instance()->IsRewardADReady(); }

  // "service kind name" of every event since the previous read.
  static std::vector<std::string> TakeKeys() {
    // Fields are left out, so events can be compared without their parameters. Reading consumes
    // them.
    std::vector<std::string> out;
    for (auto& r : SDKServices::Instance()->Events().TakeNew()) out.push_back(r.service + " " + r.kind + " " + r.name);
    return out;
  }

  // Settings of our own in a resource root of their own.
  void UseSettings(const std::string& json) {
    std::string root = saveDir + "/assets";
    std::filesystem::create_directories(root + "/config");
    // An empty text writes no file but still makes the folder, which is how a test gets a root
    // without settings.
    if (!json.empty()) std::ofstream(root + "/config/sdk_settings.json") << json;
    eng::Resources::SetRoot(root);
  }

  // Walks through the events once and moves on in the wanted list at each match, so others may lie
  // in between. A name wanted twice needs two separate events. On failure it names the first one
  // that was not found in its place.
  static ::testing::AssertionResult InOrder(const std::vector<std::string>& all, const std::vector<std::string>& want) {
    size_t i = 0;
    for (const auto& s : all)
      if (i < want.size() && s == want[i]) ++i;
    if (i == want.size()) return ::testing::AssertionSuccess();
    std::string got;
    for (const auto& s : all) got += "\n  " + s;
    return ::testing::AssertionFailure() << "missing, in order, \"" << want[i] << "\" in:" << got;
  }

  std::string assetRoot;
  std::string saveDir;
  std::shared_ptr<HeadlessAdOverlay> overlay;
};

TEST_F(BundleTest, ARewardedAdPlaysThroughTheSimulatedNetworkAndTheEventLogTellsTheStory) {
  // Set before any ad is shown, so that the ad stays up after its countdown and the reward can be
  // seen without a close.
  overlay->autoClose = false;  // the player presses close by hand
  StartBundle();
  EXPECT_TRUE(log->Contains(" SDKBundle/QelSDKBundle: Initializing Analytics"));
  EXPECT_TRUE(log->Contains(" SDKBundle/QelSDKBundle: Initializing Ad"));
  // The bundle loads its ads unasked; two seconds leave ample room for a single load.
  ASSERT_TRUE(StepUntil(Ready, 2.f));
  EXPECT_GE(eng::Time::time(), 0.5);  // the network's load latency

  AdManager* ads = AdManager::Instance();
  int paid = 0;
  ads->ShowRewardAD("Spin", [&] { ++paid; });
  EXPECT_TRUE(ads->IsPlayingAD());
  EXPECT_TRUE(overlay->visible());
  EXPECT_EQ(overlay->kind(), AdFormat::Rewarded);
  // The label counts whole seconds down: 5 at the start, 3 after two seconds, and no close button
  // while it runs.
  EXPECT_EQ(overlay->countdownLabel(), 5);
  StepSeconds(2.f);
  EXPECT_EQ(overlay->countdownLabel(), 3);
  EXPECT_FALSE(overlay->closeButtonVisible());

  // Stops on the very frame in which the button appears, so the short steps below are measured
  // from the end of the countdown.
  ASSERT_TRUE(StepUntil([&] { return overlay->closeButtonVisible(); }, 3.5f));
  EXPECT_EQ(paid, 0);  // the reward action follows the report by 0.1 s
  StepSeconds(0.05f);
  EXPECT_EQ(paid, 0);
  // Together with the step before it this makes 0.15 s, past the delay of 0.1 s.
  StepSeconds(0.1f);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(overlay->visible());  // still up until the player closes it
  EXPECT_TRUE(ads->IsPlayingAD());

  // The press is only noted here; the ad goes away in the frames that follow.
  EXPECT_TRUE(AdSimControl::PressClose());
  StepFrames(2);
  EXPECT_FALSE(overlay->visible());
  EXPECT_FALSE(ads->IsPlayingAD());
  EXPECT_EQ(paid, 1);
  ASSERT_TRUE(StepUntil(Ready, 2.f));  // the next one is loaded at once

  std::vector<std::string> lines = AdSimControl::TakeEventLines();
  EXPECT_THAT(
      lines,
      Contains(
          R"(analytics ad ad_Total_Reward_Showed {"action":"Show","type":"RewardedVideo","network":"SimAdNetwork"})"));
  EXPECT_THAT(lines, Contains("analytics design minutes:0"));

  // The file: one JSON object per line, in the order the events were sent.
  std::ifstream in(saveDir + "/events.jsonl");
  ASSERT_TRUE(in.good());
  std::vector<std::string> keys;
  std::string text, line;
  // "2026-12-23T00:00:01.250Z"
  auto isIso = [](const std::string& t) {
    // 'd' stands for any digit and every other character must match as it is. The length is
    // compared first, so the loop cannot run past either text.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (t.size() != shape.size()) return false;
    for (size_t i = 0; i < t.size(); ++i)
      if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(t[i])) : t[i] != shape[i]) return false;
    return true;
  };
  while (std::getline(in, line)) {
    text += line + "\n";
    // The ordered variant keeps the keys as written; plain nlohmann::json would sort them and the
    // check on their order would mean nothing.
    auto j = nlohmann::ordered_json::parse(line);
    std::vector<std::string> fieldNames;
    for (auto it = j.begin(); it != j.end(); ++it) fieldNames.push_back(it.key());
    ASSERT_THAT(fieldNames, ::testing::ElementsAre("time", "service", "kind", "name", "fields")) << line;
    EXPECT_TRUE(isIso(j["time"].get<std::string>())) << line;
    EXPECT_TRUE(j["fields"].is_object());
    keys.push_back(j["service"].get<std::string>() + " " + j["kind"].get<std::string>() + " " +
                   j["name"].get<std::string>());
  }
  // No event was taken before, so both lists cover the run from its start and the file has to hold
  // just as many.
  EXPECT_EQ(keys.size(), lines.size());
  // The request and the load appear twice in the list, so the second pair can only be met by the
  // ad loaded after the close.
  EXPECT_TRUE(InOrder(
      keys,
      {"analytics init LocalAnalytics", "analytics design minutes:0", "analytics design minutes_noAD:0",
       "analytics design ad_Total_Interstitial_Request", "analytics design ad_Total_Reward_Request",
       "analytics design ad_Total_Reward_Loaded", "analytics design ad_Spin_Reward_BtnClick",
       "analytics design ad_Spin_Reward_Showed", "analytics design ad_Total_Reward_Showed",
       "analytics ad ad_Total_Reward_Showed", "analytics impression rewarded",
       "social init initialized",  // 1.5 s after the start
       "social activation activate_app", "analytics design ad_Reward_Count_1", "social app_event ad_Reward_Count_1",
       "analytics design ad_Spin_Reward_Done", "analytics design ad_Total_Reward_Done",
       "analytics design ad_Total_Reward_Request", "analytics design ad_Total_Reward_Loaded"}));
  EXPECT_EQ(eng::Prefs::GetInt("PLAYER_AD_COUNT"), 1);

  // Unit ids are settings, never log text.
  for (const auto& l : log->Lines()) EXPECT_EQ(l.text.find("floorguard-sim/"), std::string::npos) << l.text;
  EXPECT_EQ(text.find("floorguard-sim/"), std::string::npos);
}

TEST_F(BundleTest, TheNextShowOutcomeCanBeScripted) {
  StartBundle();
  AdManager* ads = AdManager::Instance();
  // events must appear in this order with others allowed between them; absent must not appear
  // anywhere in the same stretch.
  struct Case {
    SimShowOutcome outcome;
    int paid;
    std::vector<std::string> events;  // in order
    std::vector<std::string> absent;
  };
  // A skipped ad counts as shown but earns nothing. A failed one never counts as shown, and its
  // total event carries the reason after a colon.
  const std::vector<Case> cases = {
      {SimShowOutcome::Watch,
       1,
       {"analytics design ad_Total_Reward_Showed", "analytics design ad_Total_Reward_Done"},
       {}},
      {SimShowOutcome::Skip, 0, {"analytics design ad_Total_Reward_Showed"}, {"analytics design ad_Total_Reward_Done"}},
      {SimShowOutcome::Fail,
       0,
       {"analytics design ad_FlyCoin_Reward_FailedShow",
        "analytics design ad_Total_Reward_FailedShow:Simulated failure: the ad could not be shown"},
       {"analytics design ad_Total_Reward_Showed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SimShowOutcomeName(c.outcome));
    // Each show uses up its ad, so every round first waits for the next one to load.
    ASSERT_TRUE(StepUntil(Ready, 3.f));
    // Drops the events of earlier rounds and of loading, which would otherwise spoil the check for
    // absent ones.
    TakeKeys();
    ASSERT_TRUE(AdSimControl::SetNextShowOutcome(c.outcome));
    int paid = 0;
    ads->ShowRewardAD("FlyCoin", [&] { ++paid; });
    StepSeconds(6.f);  // past the 5 s countdown
    EXPECT_EQ(paid, c.paid);
    EXPECT_FALSE(ads->IsPlayingAD());
    EXPECT_FALSE(AdSimControl::IsShowingAd());
    auto keys = TakeKeys();
    EXPECT_TRUE(InOrder(keys, c.events));
    for (const auto& a : c.absent) EXPECT_THAT(keys, Not(Contains(a)));
  }
  // The scripted outcome was one-shot: the default (the headless player watches and closes).
  ASSERT_TRUE(StepUntil(Ready, 3.f));
  // No outcome is set this time. Had the failure from the last row stuck, nothing would be paid.
  int paid = 0;
  ads->ShowRewardAD("FlyCoin", [&] { ++paid; });
  StepSeconds(6.f);
  EXPECT_EQ(paid, 1);
}

TEST_F(BundleTest, FillRateAndAvailabilityDriveLoadingAndItsRetries) {
  StartBundle();
  std::string error;
  EXPECT_FALSE(AdSimControl::SetFillRate(1.5, &error));
  EXPECT_EQ(error, "the fill rate must be a number from 0 to 1");
  // NaN needs a case of its own, since each comparison with it is false and a plain "below 0 or
  // above 1" test would let it through.
  EXPECT_FALSE(AdSimControl::SetFillRate(std::nan(""), &error));
  // Set before a single frame has run, so even the first load comes back empty.
  ASSERT_TRUE(AdSimControl::SetFillRate(0.0));
  StepSeconds(10.f);
  EXPECT_FALSE(AdManager::Instance()->IsRewardADReady());
  auto keys = TakeKeys();
  // Waits grow from one failure to the next, so ten seconds hold only a few attempts, and a lower
  // bound is checked instead of an exact number.
  EXPECT_GE(std::count(keys.begin(), keys.end(), "analytics design ad_Total_Reward_LoadFailed:No fill"), 4);

  ASSERT_TRUE(AdSimControl::SetFillRate(1.0));
  EXPECT_TRUE(StepUntil(Ready, 20.f));  // on the next retry

  ASSERT_TRUE(AdSimControl::SetAvailable(false));
  // No frame is stepped in between: the switch itself takes the loaded ad away.
  EXPECT_FALSE(AdManager::Instance()->IsRewardADReady());  // loaded ads expire at once
  StepSeconds(5.f);
  keys = TakeKeys();
  // Two reasons show the two paths: the ad that was ready expires, and the retries after it fail
  // because the network is gone.
  EXPECT_THAT(keys, Contains("analytics design ad_Total_Reward_LoadFailed:Ad expired: the ad network is unreachable"));
  EXPECT_THAT(keys, Contains("analytics design ad_Total_Reward_LoadFailed:Network unavailable"));
  EXPECT_FALSE(AdManager::Instance()->IsRewardADReady());
  ASSERT_TRUE(AdSimControl::SetAvailable(true));
  EXPECT_TRUE(StepUntil(Ready, 20.f));
}

TEST_F(BundleTest, AnInterstitialShowsForItsCountdownAndClosesItself) {
  StartBundle();
  AdManager* ads = AdManager::Instance();
  ASSERT_TRUE(StepUntil([&] { return ads->IsInterstitialADReady(); }, 2.f));
  // The ad is loaded, so only the delay at the start of the session stands in the way.
  ads->ShowInterstitialAD();  // too early in the session
  EXPECT_FALSE(ads->IsPlayingAD());
  // Coarse frames of 0.25 s cover the five minutes in 1200 steps.
  StepSeconds(300.f, 0.25f);
  ads->ShowInterstitialAD();
  EXPECT_TRUE(ads->IsPlayingAD());
  EXPECT_EQ(overlay->kind(), AdFormat::Interstitial);
  // An interstitial counts down from 3 where a rewarded ad takes 5, and 3.2 s later the headless
  // overlay has closed it without a press.
  EXPECT_EQ(overlay->countdownLabel(), 3);
  StepSeconds(3.2f);
  EXPECT_FALSE(ads->IsPlayingAD());
  EXPECT_FALSE(overlay->visible());
  EXPECT_EQ(ads->InterstitialAdCount(), 1);
  ads->ShowInterstitialAD();  // the interval restarts at the close
  EXPECT_TRUE(log->ContainsPart("【Skip Inter! IsRemoveAD_False:InterTime_False"));
}

TEST_F(BundleTest, StartChecksItsPlaceItsSettingsAndDuplicates) {
  ExpectErrors({"SDKBundle/QelSDKBundle: QelSDKBundle has to be", "SDKBundle/QelSDKBundle: Can"});
  // Not at the root of the scene: nothing starts.
  eng::Node* holder = scene->CreateNode("Holder");
  // The refused start must leave nothing behind, neither an instance nor an analytics component.
  // The next attempt depends on that, as a leftover instance would make it a duplicate.
  StartBundle(holder);
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error,
                              " SDKBundle/QelSDKBundle: QelSDKBundle has to be at the root level of the scene!"));
  EXPECT_EQ(QelSDKBundleBehaviour::Instance(), nullptr);
  EXPECT_EQ(scene->FindComponent<LocalAnalytics>(), nullptr);

  // No settings file: neither analytics nor ads.
  UseSettings("");
  StartBundle();
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, " SDKBundle/QelSDKBundle: Can't find QelSDKBundle Settings file."));
  // Without settings the start ends before either service is set up, so the line about ads must be
  // missing too.
  EXPECT_EQ(QelSDKBundleBehaviour::Instance(), nullptr);
  EXPECT_EQ(scene->FindComponent<LocalAnalytics>(), nullptr);
  EXPECT_FALSE(log->ContainsPart("Initializing Ad"));
}

TEST_F(BundleTest, AdsSwitchedOffMakeNoAdObjectsAndTheFrameRateLabelRefreshes) {
  UseSettings(R"({"enableAd": false, "enableFPS": true})");
  QelSDKBundleBehaviour* bundle = StartBundle();
  ASSERT_EQ(QelSDKBundleBehaviour::Instance(), bundle);
  // The helpers sit on the bundle's own node, so they live and go with it.
  EXPECT_NE(bundle->GetComponent<QelCoDelegator>(), nullptr);
  EXPECT_NE(bundle->GetComponent<QelSDKTime>(), nullptr);
  EXPECT_EQ(bundle->gUIStyle.fontSize, 30);
  // The line appears although ads are switched off; that no ad object was made is seen further
  // down, where rewardedAd is still null.
  EXPECT_TRUE(log->Contains(" SDKBundle/QelSDKBundle: Initializing Ad"));

  // A second bundle object (after a scene change) goes away; the first stays.
  eng::Node* second = StartBundle()->node();
  // A weak reference, because the node is about to be destroyed and a plain pointer to it could
  // not be asked whether it still exists.
  eng::Weak<eng::Node> secondRef(second);
  StepFrames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(QelSDKBundleBehaviour::Instance(), bundle);

  // Frames of 0.02 s are 50 per second, which the label has to show. The three seconds also give
  // the social SDK time to start, as the resume check needs.
  StepSeconds(3.f, 0.02f);
  EXPECT_FALSE(AdManager::Instance()->IsRewardADReady());
  EXPECT_EQ(AdsHandler::Instance()->rewardedAd, nullptr);
  EXPECT_TRUE(bundle->ShowsFpsLabel());
  EXPECT_EQ(bundle->fpsText, "FPS: 50.0");
  // One decimal, rounded and not cut: 59.95 becomes 60.0 while 59.94 becomes 59.9.
  EXPECT_EQ(QelSDKBundleBehaviour::FormatFps(59.95f), "FPS: 60.0");
  EXPECT_EQ(QelSDKBundleBehaviour::FormatFps(59.94f), "FPS: 59.9");

  // A resume reports an app activation again once the social SDK is up.
  ASSERT_TRUE(SocialMgr::Instance()->isInit);
  TakeKeys();
  // Going into the pause reports nothing; the single activation comes from the return.
  scene->SendApplicationPause(true);
  scene->SendApplicationPause(false);
  EXPECT_THAT(TakeKeys(), ::testing::ElementsAre("social activation activate_app"));
}

}  // namespace
