/*
 * Runs rewarded and interstitial ads on top of AdsHandler, whose notices come back to the On...
 * methods. A rewarded show stores its callbacks, and the reward notice takes the done action and
 * runs it after a short delay. Interstitials need the pacing clock, advanced in Update, to be
 * ready and the screen to be free; a request made while the screen is busy is kept and retried
 * from Update. Init must run first, since it loads the stored counts and subscribes to the
 * notices.
 */
#include "sdk/AdManager.h"
#include "base/SoundMgr.h"

#include <algorithm>

#include "base/LocalSave.h"
#include "base/PlayStats.h"
#include "engine/time/Time.h"
#include "sdk/AnalyticsManager.h"
#include "sdk/QelLog.h"
#include "sdk/SDKBundle.h"

namespace {
constexpr const char* kTag = "AdManager";
void Design(const std::string& name) { AnalyticsManager::TrackDesignEvent(name); }
const char* BoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

void AdManager::SetRewardAdCount(int value) {
  m_rewardAdCount = value;
  LocalSave::SetInt(REWARD_AD_COUNT, value);
  LogAdCount("Reward", value);
}

void AdManager::SetInterstitialAdCount(int value) {
  m_intertitialAdCount = value;
  LocalSave::SetInt(INTERSTITIAL_AD_COUNT, value);
  LogAdCount("Interstitial", value);
}

// Init takes only a stored 1 as switched on, so a missing key leaves interstitials enabled.
void AdManager::SetIsRemoveAD(bool value) {
  m_isRemoveAD = value;
  LocalSave::SetInt(REMOVE_AD_KEY, value ? 1 : -1);
}

// Matches exact values, so a count rising by one sends each event once: "Reward" at 5 gives
// "ad_Reward_Count_5", and 6 sends nothing.
void AdManager::LogAdCount(const std::string& name, int count) {
  if (count != 1 && count != 5 && count != 10) return;
  std::string eventName = "ad_" + name + "_Count_" + std::to_string(count);
  SDKBundle::TrackCustomEvent(eventName, std::nullopt);
  SDKBundle::TrackSocialCustomEvent(eventName, std::nullopt);
}

void AdManager::Init() {
  // Kept across scene loads: our game runs in one scene.
  m_rewardAdCount = LocalSave::GetInt(REWARD_AD_COUNT, 0);
  // Both counts are assigned straight to their fields, because the setters would send the count
  // event again for a stored 1, 5 or 10.
  m_intertitialAdCount = LocalSave::GetInt(INTERSTITIAL_AD_COUNT, 0);
  // The clock starts the first delay short of full: the first interstitial may come once the session
  // is that old (at once with no delay).
  curInterTime = SDKBundle::GetInterIntervalTime() - std::max(0.f, SDKBundle::GetInterFirstDelayTime());
  interPending_ = false;
  m_isRemoveAD = LocalSave::GetInt(REMOVE_AD_KEY, -1) == 1;

  // A second Init must not subscribe twice: every reward would be paid twice.
  Unsubscribe();
  AdsHandler* h = AdsHandler::Instance();
  if (!h) {
    QelLog::LogE(kTag, "No scene to run the ads in");
    return;
  }
  // The handlers hold a weak reference, so a notice that arrives after this manager is gone does
  // nothing.
  eng::Weak<AdManager> self(this);
  auto on = [self](void (AdManager::*fn)()) {
    return [self, fn] {
      if (AdManager* m = self.get()) (m->*fn)();
    };
  };
  subscribedTo_.reset(h);
  tokens_.emplace_back(&h->OnInterCloseEvent, h->OnInterCloseEvent.Add(on(&AdManager::OnInterClose)));
  tokens_.emplace_back(&h->OnRVCloseEvent, h->OnRVCloseEvent.Add(on(&AdManager::OnRVClose)));
  tokens_.emplace_back(&h->OnRVRewardUserEvent, h->OnRVRewardUserEvent.Add(on(&AdManager::OnRVRewardUser)));
  tokens_.emplace_back(&h->OnRVFailedToShowEvent, h->OnRVFailedToShowEvent.Add(on(&AdManager::OnRVFailedToShow)));
  tokens_.emplace_back(&h->OnInterFailedToShowEvent,
                       h->OnInterFailedToShowEvent.Add(on(&AdManager::OnInterFailedToShow)));
  // Started after the subscriptions, so that no notice it leads to is missed.
  h->Init();
}

void AdManager::Unsubscribe() {
  // The tokens point at notices inside the handler, so they may be touched only while it still
  // exists; otherwise they are just dropped.
  if (subscribedTo_)
    for (auto& [notice, token] : tokens_) notice->Remove(token);
  tokens_.clear();
  subscribedTo_.reset();
}

void AdManager::OnDestroy() { Unsubscribe(); }

void AdManager::Update() {
  interLogEvent.Update();
  rewardLogEvent.Update();
  if (!IsRemoveAD() && !isReadyInterTime) {
    curInterTime += eng::Time::deltaTime();
    // With an interval of 60 and a first delay of 20, Init starts the clock at 40, so this is
    // reached after 20 seconds. The clock then stands at 0 until a show or a reset clears the
    // ready flag.
    if (curInterTime >= SDKBundle::GetInterIntervalTime()) {
      curInterTime = 0.f;
      isReadyInterTime = true;
    }
  }
  if (interPending_ && !IsInterstitialHeld() && !IsPlayingAD()) {
    // Cleared before the call, which may set it again if the screen is taken once more. The call
    // also checks the pacing again, so a kept request is dropped if a watched reward has restarted
    // the interval.
    interPending_ = false;
    ShowInterstitialAD();
  }
}

bool AdManager::IsRewardADReady() {
  AdsHandler* h = AdsHandler::Instance();
  return h && h->IsRewardADReady();
}

bool AdManager::IsRewardADReadyForTap() {
  if (IsRewardADReady()) return true;
  if (rewardNotReady_) rewardNotReady_();
  return false;
}

bool AdManager::IsInterstitialADReady() {
  AdsHandler* h = AdsHandler::Instance();
  return h && h->IsInterstitialADReady();
}

void AdManager::ShowRewardAD(const std::string& _adName, std::function<void()> doneCallBack,
                             std::function<void()> failedCallBack) {
  Design("ad_" + _adName + "_Reward_BtnClick");
  if (IsRewardADReady()) {
    AdName = _adName;
    rewardDoneCallBack = std::move(doneCallBack);
    rewardFailedCallBack = std::move(failedCallBack);
    Design("ad_" + AdName + "_Reward_Showed");
    AdsHandler::Instance()->ShowRewardAD();
    // Set after the show call, which relies on notices arriving in a later frame; a close reported
    // from inside the call would be overwritten here.
    SetIsPlayingAD(true);
    rewardShowing_ = true;
  } else if (rewardLogEvent.IsReadyLogEvent()) {
    rewardLogEvent.AddDelayTime();
    Design("ad_Total_Reward_Not_Load");
    Design("ad_" + _adName + "_Reward_Not_Load");
  }
}

void AdManager::OnRVRewardUser() {
  // Cleared first, so that the close following a paid ad is not reported as a missed reward.
  rewardShowing_ = false;
  SetRewardAdCount(RewardAdCount() + 1);
  PlayStats::AdWatched();
  Design("ad_" + AdName + "_Reward_Done");
  AdName.clear();
  // The action is taken now, so that it runs once for this reward whatever comes next.
  std::function<void()> done = std::move(rewardDoneCallBack);
  rewardDoneCallBack = nullptr;
  StartRoutine(DelayReward(eng::Weak<AdManager>(this), delayRewardTime, std::move(done)));
}

eng::Routine AdManager::DelayReward(eng::Weak<AdManager> self, float seconds, std::function<void()> done) {
  co_await eng::WaitForSeconds(seconds);
  // The manager may be destroyed during the wait, and again by the reward action, so the weak
  // reference is read anew after each.
  AdManager* m = self.get();
  if (!m) co_return;
  if (done) {
    SoundMgr::Instance()->PlaySound("adreward");
    done();
  }
  m = self.get();
  if (m) m->ResetInterTime();  // a watched rewarded ad restarts the interstitial interval
}

void AdManager::RewardMissed() {
  // The flag lets one ad report a miss at most once, even when a failure to show is followed by a
  // close.
  if (!rewardShowing_) return;
  rewardShowing_ = false;
  if (rewardMissed_) rewardMissed_();
}

void AdManager::OnRVFailedToShow() {
  RewardMissed();
  Design("ad_" + AdName + "_Reward_FailedShow");
  // Nothing is on screen, and this ad will never pay.
  SetIsPlayingAD(false);
  rewardDoneCallBack = nullptr;
  // Moved out and cleared before it runs, so the action can start another ad without its new
  // callbacks being wiped.
  std::function<void()> failed = std::move(rewardFailedCallBack);
  rewardFailedCallBack = nullptr;
  if (failed) failed();
}

void AdManager::OnRVClose() {
  SetIsPlayingAD(false);
  RewardMissed();  // closed before it paid
}

void AdManager::OnInterClose() {
  SetIsPlayingAD(false);
  // Restarts the clock already reset at the show, so the interval counts from the close and not
  // from the opening.
  ResetInterTime();
}

void AdManager::OnInterFailedToShow() { SetIsPlayingAD(false); }

void AdManager::ShowInterstitialAD() {
  if (IsRemoveAD() || !isReadyInterTime) {
    QelLog::Log(kTag, std::string("【Skip Inter! IsRemoveAD_") + BoolText(IsRemoveAD()) + ":InterTime_" +
                          BoolText(isReadyInterTime));
    return;
  }
  if (IsInterstitialHeld() || IsPlayingAD()) {
    // Never over a reward or a celebration: it comes when that closes.
    if (!interPending_) QelLog::Log(kTag, "【Hold Inter! Waiting for the screen to clear");
    interPending_ = true;
    return;
  }
  // When no ad is loaded the ready flag stays set, so the next request can show one without
  // another wait.
  if (IsInterstitialADReady()) {
    AdsHandler::Instance()->ShowInterstitialAD();
    // Counted when the show is requested, whereas a rewarded ad counts once it has paid.
    SetInterstitialAdCount(InterstitialAdCount() + 1);
    curInterTime = 0.f;
    isReadyInterTime = false;
    SetIsPlayingAD(true);
  } else if (interLogEvent.IsReadyLogEvent()) {
    interLogEvent.AddDelayTime();
    Design("ad_Total_Interstitial_Not_Load");
  }
}

void AdManager::ResetInterTime() {
  curInterTime = 0.f;
  isReadyInterTime = false;
}

void AdManager::RemoveAds() {
  SetIsRemoveAD(true);
  QelLog::Log(kTag, "【Remove Inter AD Success!");
}

bool AdManager::IsBannerADReady() {
  AdsHandler* h = AdsHandler::Instance();
  return h && h->IsBannerLoad();
}

void AdManager::ShowBannerAD() {
  if (AdsHandler* h = AdsHandler::Instance()) h->ShowBanner();
}

void AdManager::HideBannerAD() {
  if (AdsHandler* h = AdsHandler::Instance()) h->HideBanner();
}
