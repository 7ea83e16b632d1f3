// The ad facade and its adapter over the scripted SDK: counts, load pacing, throttles, the
// interstitial clock and the reward action.
#include <gtest/gtest.h>

#include <algorithm>

#include "SdkFixture.h"
#include "engine/time/Time.h"
#include "sdk/AdManager.h"
#include "sdk/AdsHandler.h"
#include "sdk/sim/ScriptedAdSdk.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Drives the ad facade against an SDK that reports nothing by itself: each load, show, reward and
// close happens only when a test triggers it, so order and timing are exact. StartAds installs the
// scripted SDK, initialises the facade and keeps pointers to the units that tests then drive. A
// test calls the facade, makes a unit report, steps frames for whatever is timed, and compares
// unit counters, design events, log lines and stored prefs. TakeDesign hands out only the events
// since its previous call, so a bare call to it throws away what came before the part under test.
class AdManagerTest : public SdkTest {
 protected:
  // Ads started on the scripted SDK, its initialisation reported, the first requests sent.
  AdManager* StartAds(bool completeInit = true) {
    // The SDK goes into SDKServices before Init runs, so that the units are made on this object
    // and the test can reach them through it.
    sdk = std::make_shared<ScriptedAdSdk>();
    SDKServices::Instance()->SetAdSdk(sdk);
    AdManager* m = AdManager::Instance();
    m->Init();
    // With completeInit false the units already exist but have sent no request, which lets a test
    // look at the state between creation and readiness.
    if (completeInit) sdk->CompleteInit();
    StepFrames(1, 1.f / 64.f);  // components start; the interstitial interval (started full) elapses
    rewarded = sdk->Unit(AdFormat::Rewarded);
    inter = sdk->Unit(AdFormat::Interstitial);
    return m;
  }

  // Compares whole strings, so an event that carries a reason, such as "...LoadFailed:No fill",
  // has to be passed with it.
  static int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }

  std::shared_ptr<ScriptedAdSdk> sdk;
  // Both pointers stay null until StartAds has run, so a test may use them only after that call.
  ScriptedAdUnit* rewarded = nullptr;
  ScriptedAdUnit* inter = nullptr;
};

TEST_F(AdManagerTest, InitMakesTheAdObjectsFromTheSettingsAndLoadsAfterTheSdkIsReady) {
  StartAds(false);
  ASSERT_NE(rewarded, nullptr);
  ASSERT_NE(inter, nullptr);
  ASSERT_NE(sdk->Unit(AdFormat::Banner), nullptr);
  EXPECT_EQ(rewarded->unitId(), "unit-reward");
  EXPECT_EQ(inter->unitId(), "unit-inter");
  EXPECT_EQ(sdk->Unit(AdFormat::Banner)->unitId(), "unit-banner");
  EXPECT_EQ(rewarded->loadRequests, 0);
  EXPECT_TRUE(log->ContainsPart("【Ads Initialized】"));

  // The requests go out inside this call: no frame is stepped before the counters are read. The
  // interstitial is asked for before the rewarded ad, as the order of the events shows.
  sdk->CompleteInit();
  EXPECT_EQ(inter->loadRequests, 1);
  EXPECT_EQ(rewarded->loadRequests, 1);
  EXPECT_EQ(sdk->Unit(AdFormat::Banner)->loadRequests, 0);  // only when first asked for
  EXPECT_THAT(TakeDesign(), ElementsAre("ad_Total_Interstitial_Request", "ad_Total_Reward_Request"));

  // A second Init must not double the subscriptions (or every reward would be paid twice).
  AdManager::Instance()->Init();
  // One subscriber and three created units, one for each format, are what a single Init leaves
  // behind, so the repeated call added neither.
  EXPECT_EQ(AdsHandler::Instance()->OnRVRewardUserEvent.Count(), 1u);
  EXPECT_EQ(sdk->createdCount(), 3);
}

TEST_F(AdManagerTest, CountEventsFireAtOneFiveAndTenOnly) {
  AdManager* m = StartAds();
  TakeDesign();
  // The social SDK has to be up first. Events sent earlier would wait in its queue and
  // social->calls would stay empty in the checks below.
  social->Complete(true);
  SocialMgr::Instance()->Init();
  // Drops what the start itself reported, so that the exact comparison sees count events alone.
  social->calls.clear();
  // The setter is a member pointer so that both counters go through the same checks; key is the
  // pref the count is saved under.
  struct Kind {
    const char* name;
    void (AdManager::*set)(int);
    const char* key;
  };
  for (const Kind& k : {Kind{"Reward", &AdManager::SetRewardAdCount, "PLAYER_AD_COUNT"},
                        Kind{"Interstitial", &AdManager::SetInterstitialAdCount, "PLAYER_INTERSTITIAL_AD_COUNT"}}) {
    SCOPED_TRACE(k.name);
    // Runs one past the last milestone: 11 adds no event, yet it is the value that must be found
    // in the prefs, since each count is saved whether or not it is reported.
    for (int i = 1; i <= 11; ++i) (m->*k.set)(i);
    std::string base = std::string("ad_") + k.name + "_Count_";
    std::vector<std::string> expected = {base + "1", base + "5", base + "10"};
    EXPECT_THAT(TakeDesign(), ElementsAreArray(expected));
    EXPECT_THAT(social->calls, ElementsAreArray(expected));
    EXPECT_EQ(eng::Prefs::GetInt(k.key, 0), 11);
    social->calls.clear();
  }
}

TEST_F(AdManagerTest, FailedLoadsBackOffByDoublingAndASuccessResetsIt) {
  AdManager* m = StartAds();
  const float dt = 1.f / 64.f;  // exact in binary: request times come out exact
  // Every request fails half a second after it was sent, three times; the fourth succeeds.
  // For 12 s, every request is answered half a second after it was sent: the first `failures`
  // with a failure, the next with a success when thenSucceed, later ones not at all.
  auto runRequests = [&](int failures, bool thenSucceed) {
    // Starts from the current count, so a request sent before this call is treated as the first
    // one waiting for its answer.
    int seen = inter->loadRequests;
    // Needs at least one recorded request; StartAds has sent it.
    double answerAt = inter->loadRequestTimes.back() + 0.5;
    bool pending = true;
    // 64 frames of 1/64 s make one second, so this is 12 s. Three failures need 6 s until the
    // fourth request and half a second more for its answer.
    for (int frame = 0; frame < 64 * 12; ++frame) {
      StepFrames(1, dt);
      if (pending && eng::Time::time() + 1e-9 >= answerAt) {
        // Cleared before the answer is given, so that one request is never answered twice. A
        // request that follows from the answer sets it again below.
        pending = false;
        if (failures > 0) {
          --failures;
          inter->FailLoad("No fill");
        } else if (thenSucceed) {
          thenSucceed = false;
          inter->SucceedLoad();
        }
      }
      if (inter->loadRequests > seen) {
        seen = inter->loadRequests;
        answerAt = inter->loadRequestTimes.back() + 0.5;
        pending = true;
      }
    }
  };
  // Distances between neighbouring requests, beginning with the one at index `from`. Requests at
  // 0, 1, 3 and 6 s give 1, 2 and 3; if `from` is the last request the result is empty.
  auto gaps = [&](size_t from) {
    std::vector<double> g;
    for (size_t i = from + 1; i < inter->loadRequestTimes.size(); ++i)
      g.push_back(inter->loadRequestTimes[i] - inter->loadRequestTimes[i - 1]);
    return g;
  };

  runRequests(3, true);
  // Measured from request to request, so the half second before each failure is part of the gap.
  EXPECT_THAT(gaps(0), ElementsAre(1.0, 2.0, 3.0));  // 1 + 0, 1 + 1, 1 + 2
  EXPECT_TRUE(m->IsInterstitialADReady());
  EXPECT_EQ(Count(TakeDesign(), "ad_Total_Interstitial_LoadFailed:No fill"), 3);

  // Shown and closed: the next request goes out at once, and a failure waits 1 + 0 again.
  m->ShowInterstitialAD();
  inter->Open();
  inter->Close();
  // Index of the request that Close has just sent. Gaps counted from here leave out the earlier
  // retries and the time the ad was up.
  size_t mark = inter->loadRequestTimes.size() - 1;
  EXPECT_DOUBLE_EQ(inter->loadRequestTimes[mark], eng::Time::time());
  // One failure is enough to see the reset: had the three earlier failures still counted, this gap
  // would be longer than 1 s.
  runRequests(1, false);
  EXPECT_THAT(gaps(mark), ElementsAre(1.0));
}

TEST_F(AdManagerTest, NotLoadedEventsComeAtMostOncePerFiveSecondsPerKind) {
  AdManager* m = StartAds();
  TakeDesign();
  int calls = 0;
  // Neither unit has been loaded, so both calls end in a not-loaded report and nothing can be
  // shown.
  auto tapBoth = [&] {
    m->ShowRewardAD(
        "Spin", [&] { ++calls; }, [&] { ++calls; });
    m->ShowInterstitialAD();
  };
  // The taps fall at 0, 2 and 5.5 s. At 2 s only the button click is reported, because clicks are
  // not throttled. At 5.5 s more than five seconds have passed since the first report and all the
  // events come again.
  tapBoth();
  StepSeconds(2.f);
  tapBoth();
  EXPECT_THAT(TakeDesign(),
              ElementsAre("ad_Spin_Reward_BtnClick", "ad_Total_Reward_Not_Load", "ad_Spin_Reward_Not_Load",
                          "ad_Total_Interstitial_Not_Load", "ad_Spin_Reward_BtnClick"));
  StepSeconds(3.5f);
  tapBoth();
  EXPECT_THAT(TakeDesign(), ElementsAre("ad_Spin_Reward_BtnClick", "ad_Total_Reward_Not_Load",
                                        "ad_Spin_Reward_Not_Load", "ad_Total_Interstitial_Not_Load"));
  // A missing ad runs neither action, not even the one for failure; that one belongs to a show
  // that was started and failed.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(m->IsPlayingAD());
  EXPECT_EQ(rewarded->showRequests, 0);
}

TEST_F(AdManagerTest, RemoveAdsSkipsEveryInterstitial) {
  // Stored before the facade starts, so the choice is picked up from the prefs as it would be
  // after a restart.
  eng::Prefs::SetInt("REMOVE_NO_KEY", 1);
  AdManager* m = StartAds();
  // With an ad loaded, a missing one cannot be the reason that nothing is shown.
  inter->SucceedLoad();
  StepSeconds(20.f);
  m->ShowInterstitialAD();
  EXPECT_TRUE(log->Contains(" SDKBundle/AdManager: 【Skip Inter! IsRemoveAD_True:InterTime_False"));
  EXPECT_EQ(inter->showRequests, 0);
  EXPECT_EQ(m->InterstitialAdCount(), 0);
  EXPECT_FALSE(m->IsPlayingAD());

  m->SetIsRemoveAD(false);
  // Switching the removal off writes -1 and not 0, so a stored "no" differs from the 0 that a
  // missing key reads as here.
  EXPECT_EQ(eng::Prefs::GetInt("REMOVE_NO_KEY", 0), -1);
  m->RemoveAds();
  EXPECT_EQ(eng::Prefs::GetInt("REMOVE_NO_KEY", 0), 1);
  EXPECT_TRUE(m->IsRemoveAD());
  EXPECT_TRUE(log->ContainsPart("【Remove Inter AD Success!"));
}

TEST_F(AdManagerTest, AWatchedRewardedAdRestartsTheInterstitialInterval) {
  AdManager* m = StartAds();
  inter->SucceedLoad();
  rewarded->SucceedLoad();
  ASSERT_TRUE(m->isReadyInterTime);  // the first interstitial is allowed at once
  int paid = 0;
  m->ShowRewardAD("FreeUpgrade", [&] { ++paid; });
  rewarded->Open();
  rewarded->EarnReward();
  // The reward action runs 0.1 s after the report, so this step lets it finish before the ad
  // closes.
  StepSeconds(0.2f);
  rewarded->Close();
  ASSERT_EQ(paid, 1);

  // The interstitial is loaded and was allowed a moment ago; only the restarted interval can hold
  // it back.
  m->ShowInterstitialAD();
  EXPECT_TRUE(log->ContainsPart("【Skip Inter! IsRemoveAD_False:InterTime_False"));
  EXPECT_EQ(inter->showRequests, 0);

  StepSeconds(15.f);
  m->ShowInterstitialAD();
  EXPECT_EQ(inter->showRequests, 1);
  EXPECT_EQ(m->InterstitialAdCount(), 1);
  EXPECT_EQ(eng::Prefs::GetInt("PLAYER_INTERSTITIAL_AD_COUNT", 0), 1);
  // The facade counts as playing from the show request on, before the SDK reports that the ad
  // opened, and the interval is used up at the same moment.
  EXPECT_TRUE(m->IsPlayingAD());
  EXPECT_FALSE(m->isReadyInterTime);
  inter->Open();
  inter->Close();
  EXPECT_FALSE(m->IsPlayingAD());
}

TEST_F(AdManagerTest, AnInterstitialThatFailsToShowLeavesTheScreenAndIsLoadedAgain) {
  AdManager* m = StartAds();
  inter->SucceedLoad();
  m->ShowInterstitialAD();
  ASSERT_TRUE(m->IsPlayingAD());
  // The start has already sent a request, so the check below is for one more than this and not for
  // a fixed number.
  int requests = inter->loadRequests;
  TakeDesign();
  // No Open comes before it: the failure alone has to clear the playing state and send the next
  // request, both without a frame in between.
  inter->FailShow("Internal error");
  EXPECT_FALSE(m->IsPlayingAD());
  EXPECT_EQ(inter->loadRequests, requests + 1);
  EXPECT_THAT(TakeDesign(),
              ElementsAre("ad_Total_Interstitial_FailedShow:Internal error", "ad_Total_Interstitial_Request"));
}

TEST_F(AdManagerTest, TheRewardActionRunsOncePerEarnedRewardAndNeverForAFailedShow) {
  AdManager* m = StartAds();
  // One row is one life of a rewarded ad: the reports to play, how often each action must have run
  // afterwards, and the events that must be left.
  struct Case {
    const char* name;
    std::vector<const char*> script;  // what the SDK reports after the show
    int done;
    int failed;
    std::vector<const char*> events;  // the facade's own design events, after the show
  };
  // The action and the event are separate. A reward after a failed show still writes its Done
  // event, but pays nothing because the actions are already gone. A second report pays nothing
  // either, and by then the name of the place is gone too, so its event reads "ad__Reward_Done".
  const std::vector<Case> cases = {
      {"watched", {"open", "reward", "close"}, 1, 0, {"ad_FlyCoin_Reward_Done"}},
      {"closed early", {"open", "close"}, 0, 0, {}},
      {"failed to show, then a stray reward",
       {"fail", "reward"},
       0,
       1,
       {"ad_FlyCoin_Reward_FailedShow", "ad_FlyCoin_Reward_Done"}},
      {"reward reported twice",
       {"open", "reward", "reward", "close"},
       1,
       0,
       {"ad_FlyCoin_Reward_Done", "ad__Reward_Done"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rewarded->SucceedLoad();
    ASSERT_TRUE(m->IsRewardADReady());
    int done = 0, failed = 0;
    m->ShowRewardAD(
        "FlyCoin", [&] { ++done; }, [&] { ++failed; });
    EXPECT_TRUE(m->IsPlayingAD());
    // Removes the events of the click and the show, leaving the list to what the script causes.
    TakeDesign();
    bool firstReward = true;
    for (const char* step : c.script) {
      std::string st = step;
      if (st == "open") rewarded->Open();
      if (st == "close") rewarded->Close();
      if (st == "fail") rewarded->FailShow("Internal error");
      if (st == "reward") {
        rewarded->EarnReward();
        StepFrames(1, 0.05f);
        // Checked for the first report only: one frame of 0.05 s is half the delay. After a second
        // report 0.1 s have passed in total and the first payment may already have run.
        if (firstReward) {
          EXPECT_EQ(done, 0) << "the action waits 0.1 s";
        }
        firstReward = false;
      }
    }
    StepSeconds(1.f);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(failed, c.failed);
    EXPECT_FALSE(m->IsPlayingAD());
    std::vector<std::string> own;
    // rfind with position 0 is a starts-with test. Totals and count events are left out; the count
    // runs on across the rows, so its events would depend on their order.
    for (auto& e : TakeDesign())
      if (e.rfind("ad_Total_", 0) != 0 && e.rfind("ad_Reward_Count", 0) != 0) own.push_back(e);
    EXPECT_THAT(own, ElementsAreArray(std::vector<std::string>(c.events.begin(), c.events.end())));
  }
  // Reports per row are 1, 0, 1 and 2, which makes 4, although only two of them paid.
  EXPECT_EQ(m->RewardAdCount(), 4);  // one per reward report
}

TEST_F(AdManagerTest, ASecondShowBeforeTheFirstEndsReplacesThePendingActions) {
  AdManager* m = StartAds();
  int first = 0, second = 0;
  rewarded->SucceedLoad();
  m->ShowRewardAD("Spin", [&] { ++first; });
  // The first show has used its ad, so another load is needed before the second can start. The
  // first ad is never closed here, which leaves its actions pending.
  rewarded->SucceedLoad();
  m->ShowRewardAD("TipGift", [&] { ++second; });
  TakeDesign();
  // One report arrives while two shows have been asked for; it pays the later one, under that
  // one's name.
  rewarded->EarnReward();
  StepSeconds(0.2f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_THAT(TakeDesign(), ::testing::Contains("ad_TipGift_Reward_Done"));
}

TEST_F(AdManagerTest, BannerLoadsWhenFirstAskedForAndShowsWhenLoaded) {
  AdManager* m = StartAds();
  ScriptedAdUnit* banner = sdk->Unit(AdFormat::Banner);
  EXPECT_FALSE(m->IsBannerADReady());
  m->ShowBannerAD();
  EXPECT_EQ(banner->loadRequests, 1);
  EXPECT_FALSE(banner->visible);
  // The earlier request to show is remembered: the banner appears when the load succeeds, with no
  // second call.
  banner->SucceedLoad();
  EXPECT_TRUE(m->IsBannerADReady());
  EXPECT_TRUE(banner->visible);
  EXPECT_TRUE(log->ContainsPart("【bannerAD show"));
  m->HideBannerAD();
  EXPECT_FALSE(banner->visible);
  EXPECT_FALSE(m->IsBannerADReady());
}



// The shipped pacing: a player who triggers an interstitial every ten seconds for twenty minutes
// sees none in the first five minutes and never two within three minutes of each other.
TEST_F(AdManagerTest, InterstitialsWaitFiveMinutesIntoTheSessionAndThreeBetweenEachOther) {
  // A copy, so that the changed times do not alter the settings object already in use. It has to
  // be set before StartAds starts the facade.
  auto s = std::make_shared<SDKBundleSettings>(*SDKBundle::SDKSettings());
  s->interstitialIntervalTime = 180.f;
  s->interstitialFirstDelayTime = 300.f;
  SDKBundle::SetSDKSettings(s);
  AdManager* m = StartAds();
  inter->SucceedLoad();
  std::vector<float> shownAt;
  // Session time kept by hand, beginning with the one frame that StartAds steps.
  float t = 1.f / 64.f;
  for (int step = 0; step < 120; ++step) {
    StepSeconds(10.f, 0.25f);
    t += 10.f;
    m->ShowInterstitialAD();
    // ShowInterstitialAD returns nothing, so visibility tells whether this request led to an ad or
    // was skipped.
    if (inter->visible) {
      shownAt.push_back(t);
      inter->Open();
      StepSeconds(3.f, 0.25f);  // the ad plays
      t += 3.f;
      inter->Close();
      // Without a fresh load the next allowed request would find no ad, and the gaps would measure
      // loading instead of pacing.
      inter->SucceedLoad();
    }
  }
  // Also guards front() below, which needs a non-empty list.
  ASSERT_GE(shownAt.size(), 4u);
  EXPECT_GE(shownAt.front(), 300.f);
  // Requests fall at 10.016 s, 20.016 s and so on. The thirtieth comes at 300.016 s, so this bound
  // leaves room for one more, at 310.016 s.
  EXPECT_LT(shownAt.front(), 320.f);
  for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_GE(shownAt[i] - shownAt[i - 1], 180.f) << "ad " << i;
  EXPECT_EQ(m->InterstitialAdCount(), static_cast<int>(shownAt.size()));
}

TEST_F(AdManagerTest, AnInterstitialAskedForOverARewardWaitsUntilItCloses) {
  AdManager* m = StartAds();
  inter->SucceedLoad();
  bool rewardOnScreen = true;
  // The hold is a question asked again later, not a value stored once. It captures the flag by
  // reference, so changing the flag is what lets the ad go.
  m->SetInterstitialHold([&] { return rewardOnScreen; });
  m->ShowInterstitialAD();
  m->ShowInterstitialAD();  // asked twice: still one ad
  EXPECT_EQ(inter->showRequests, 0);
  EXPECT_TRUE(m->HasPendingInterstitial());
  EXPECT_TRUE(log->ContainsPart("【Hold Inter! Waiting for the screen to clear"));
  // Waiting has no time limit: after 30 s the request is still held and still alive.
  StepSeconds(30.f);
  EXPECT_EQ(inter->showRequests, 0);

  rewardOnScreen = false;
  // A single frame is enough once the hold answers false; nobody has to ask for the ad again.
  StepFrames(1);
  EXPECT_EQ(inter->showRequests, 1);
  EXPECT_FALSE(m->HasPendingInterstitial());
  inter->Open();
  inter->Close();
  // Long enough for another interstitial to be due, so a second stored request would show up in
  // the count.
  StepSeconds(30.f);
  EXPECT_EQ(inter->showRequests, 1);

  // Held again, then a rewarded ad is watched before the hold lets go: the interval restarts at the
  // reward and the waiting interstitial is dropped, not shown late.
  StepSeconds(15.f);
  // The first show used up the interstitial, and the rewarded ad has not been loaded in this test
  // yet.
  inter->SucceedLoad();
  rewarded->SucceedLoad();
  rewardOnScreen = true;
  m->ShowInterstitialAD();
  ASSERT_TRUE(m->HasPendingInterstitial());
  m->ShowRewardAD("Spin", [] {});
  rewarded->Open();
  rewarded->EarnReward();
  StepSeconds(0.2f);
  rewarded->Close();
  rewardOnScreen = false;
  StepFrames(2);
  // Still the one show from the first half, with nothing left waiting that could come up later.
  EXPECT_EQ(inter->showRequests, 1);
  EXPECT_FALSE(m->HasPendingInterstitial());
}

TEST_F(AdManagerTest, TheShippedSettingsPaceInterstitialsForThePlayer) {
  // Reads the settings that ship with the game, not values set by a test. The bounds are the times
  // used in the pacing test above; longer ones pass, shorter ones fail.
  auto shipped = SDKBundleSettings::Load();
  ASSERT_NE(shipped, nullptr);
  EXPECT_GE(shipped->interstitialIntervalTime, 180.f);
  EXPECT_GE(shipped->interstitialFirstDelayTime, 300.f);
}

}  // namespace
