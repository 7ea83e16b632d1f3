/*
 * Keeps one interstitial, one rewarded and one banner ad going through a cycle of load, show and
 * reload. Init creates the ad objects, hooks the SDK's callbacks to the Handle methods and fills
 * waitRequestList. A load passes from StartLoad to the CoLoad routine, which waits until that
 * kind's WaitRequest is ready, and then to SendLoadRequest. The Handle methods raise notices and
 * analytics events, adjust the back-off and, after a failure or a close, start the next load. The
 * callbacks and the load routines hold the handler weakly, so they do nothing once it is gone.
 */
#include "sdk/AdsHandler.h"

#include "sdk/AnalyticsManager.h"
#include "sdk/QelCoDelegator.h"
#include "sdk/QelLog.h"
#include "sdk/SDKBundle.h"
#include "sdk/SDKServices.h"

namespace {
constexpr const char* kTag = "AdsHandler";
void Design(const std::string& name) { AnalyticsManager::TrackDesignEvent(name); }
}  // namespace

// Tokens count up from 1 and are not reused after a removal, so an old token can't remove a newer
// listener.
AdNotice::Token AdNotice::Add(std::function<void()> fn) {
  Token t = next_++;
  listeners_.emplace_back(t, std::move(fn));
  return t;
}

// An unknown or already removed token is ignored.
void AdNotice::Remove(Token token) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if (it->first == token) {
      listeners_.erase(it);
      return;
    }
  }
}

// Listeners may add or remove listeners while being called, because the loop runs over a copy. One
// removed during the round is still called in that round; one added waits for the next.
void AdNotice::Invoke() const {
  auto snapshot = listeners_;
  for (auto& [token, fn] : snapshot)
    if (fn) fn();
}

void AdsHandler::Init() {
  if (isInitSuccess) {
    // A second start would make a second set of ad objects and lose the first.
    QelLog::LogW(kTag, "Ads already initialized");
    return;
  }
  // Kept across scene loads: our game runs in one scene.
  AdSdk& sdk = SDKServices::Instance()->GetAdSdk();
  sdkName_ = sdk.NetworkName();
  rewardTestId = sdk.TestUnitId(AdFormat::Rewarded);
  interTestId = sdk.TestUnitId(AdFormat::Interstitial);
  bannerTestId = sdk.TestUnitId(AdFormat::Banner);
  // The SDK may report back after this component is destroyed, so the callback checks a weak
  // reference instead of using a raw this.
  eng::Weak<AdsHandler> self(this);
  sdk.Initialize([self] {
    if (AdsHandler* h = self.get()) h->OnSdkInitialized();
  });
  // Must come before InitEvent, which attaches callbacks to the ad objects made here.
  InitUnitID(SDKBundle::GetRewardUnitID(), SDKBundle::GetInterUnitID(), SDKBundle::GetBannerUnitID());
  InitEvent();
  // One entry per kind: the lookups stop at the first match, so a second entry of the same kind
  // would never be used. Until its entry exists, a kind counts as not ready and its load routine
  // keeps waiting.
  waitRequestList.clear();
  waitRequestList.emplace_back(RequestType::Inter);
  waitRequestList.emplace_back(RequestType::Reward);
  waitRequestList.emplace_back(RequestType::Banner);
  // Raised without waiting for the SDK's completion callback, so listeners can't take it to mean
  // that an ad is loaded. isInitSuccess is still false while they run.
  OnADInitEvent.Invoke();
  QelLog::Log(kTag, "【Ads Initialized】");
  isInitSuccess = true;
}

// The banner is left out: its first load starts when ShowBanner asks for it.
void AdsHandler::OnSdkInitialized() {
  QelLog::Log(kTag, "【Ads SDK initialization complete");
  LoadInterAD();
  LoadRewardAD();
}

// Replaces all three ad objects. Callbacks belong to the objects, so InitEvent has to run again
// after each call, or the new ads would report nothing but revenue.
void AdsHandler::InitUnitID(const std::string& reward, const std::string& inter, const std::string& banner) {
  rewardId = reward;
  interId = inter;
  bannerId = banner;
  AdSdk& sdk = SDKServices::Instance()->GetAdSdk();
  sdkName_ = sdk.NetworkName();
  rewardedAd = sdk.CreateAd(AdFormat::Rewarded, rewardId);
  interAd = sdk.CreateAd(AdFormat::Interstitial, interId);
  bannerAD = sdk.CreateAd(AdFormat::Banner, bannerId);
  // The analytics service's impression (ad revenue) listener on each.
  for (auto* ad : {&rewardedAd, &interAd, &bannerAD}) {
    if (!*ad) continue;
    AdFormat format = (*ad)->format();
    // The network name and format are copied into the callback, so a revenue report doesn't need
    // the handler to be alive, unlike the callbacks from InitEvent.
    std::string network = sdkName_;
    (*ad)->callbacks.onPaid = [network, format](const AdRevenue& r) {
      AnalyticsManager::TrackAdImpression(network, format, r);
    };
  }
}

void AdsHandler::InitEvent() {
  eng::Weak<AdsHandler> self(this);
  // Wraps a member function into a callback that looks the handler up at call time; onError does
  // the same for reports that carry an AdError.
  auto on = [self](void (AdsHandler::*fn)()) {
    return [self, fn] {
      if (AdsHandler* h = self.get()) (h->*fn)();
    };
  };
  auto onError = [self](void (AdsHandler::*fn)(const AdError&)) {
    return [self, fn](const AdError& e) {
      if (AdsHandler* h = self.get()) (h->*fn)(e);
    };
  };
  if (interAd) {
    interAd->callbacks.onLoaded = on(&AdsHandler::HandleInterLoaded);
    interAd->callbacks.onFailedToLoad = onError(&AdsHandler::HandleInterFailedToLoad);
    interAd->callbacks.onOpened = on(&AdsHandler::HandleInterOpened);
    interAd->callbacks.onFailedToShow = onError(&AdsHandler::HandleInterFailedToShow);
    interAd->callbacks.onClosed = on(&AdsHandler::HandleInterClosed);
  }
  if (rewardedAd) {
    rewardedAd->callbacks.onLoaded = on(&AdsHandler::HandleRewardLoaded);
    rewardedAd->callbacks.onFailedToLoad = onError(&AdsHandler::HandleRewardFailedToLoad);
    rewardedAd->callbacks.onOpened = on(&AdsHandler::HandleRewardOpened);
    rewardedAd->callbacks.onFailedToShow = onError(&AdsHandler::HandleRewardFailedToShow);
    rewardedAd->callbacks.onClosed = on(&AdsHandler::HandleRewardClosed);
    rewardedAd->callbacks.onRewardEarned = on(&AdsHandler::HandleUserEarnedReward);
  }
  if (bannerAD) {
    bannerAD->callbacks.onLoaded = on(&AdsHandler::HandleBannerLoaded);
    bannerAD->callbacks.onFailedToLoad = onError(&AdsHandler::HandleBannerFailedToLoad);
    bannerAD->callbacks.onOpened = on(&AdsHandler::HandleBannerOpened);
    bannerAD->callbacks.onClosed = on(&AdsHandler::HandleBannerClosed);
  }
}

// The wait timers advance only here, so no back-off elapses before Init has finished.
void AdsHandler::Update() {
  if (!isInitSuccess) return;
  for (auto& w : waitRequestList) w.Update();
}

// When no ad is ready this only starts a load. The request to show isn't remembered, unlike with
// ShowBanner, so the caller has to ask again later.
void AdsHandler::ShowRewardAD() {
  if (IsRewardADReady())
    rewardedAd->Show();
  else
    LoadRewardAD();
}

void AdsHandler::ShowInterstitialAD() {
  if (IsInterstitialADReady())
    interAd->Show();
  else
    LoadInterAD();
}

void AdsHandler::LoadRewardAD() { StartLoad(RequestType::Reward, CoLoadReward); }
void AdsHandler::LoadInterAD() { StartLoad(RequestType::Inter, CoLoadInter); }
void AdsHandler::LoadBenner() { StartLoad(RequestType::Banner, CoLoadBanner); }

// Allows one waiting routine per kind: three calls during the same back-off still lead to one
// request. handle must be the member belonging to kind, since SendLoadRequest clears that member.
void AdsHandler::StartLoad(RequestType kind, eng::RoutineHandle& handle) {
  if (handle.running()) return;
  handle = QelCoDelegator::StartRoutineEx(CoLoad(eng::Weak<AdsHandler>(this), kind));
}

// Static, with a weak reference as parameter, because the routine runs on QelCoDelegator and can
// outlive the handler.
eng::Routine AdsHandler::CoLoad(eng::Weak<AdsHandler> self, RequestType kind) {
  for (;;) {
    // Fetched anew on each pass: the handler may be destroyed between frames, so the pointer must
    // not be kept across the co_await.
    AdsHandler* h = self.get();
    if (!h) co_return;
    if (h->IsReadyRequest(kind)) break;
    co_await eng::NextFrame{};
  }
  if (AdsHandler* h = self.get()) h->SendLoadRequest(kind);
}

void AdsHandler::SendLoadRequest(RequestType kind) {
  switch (kind) {
    case RequestType::Inter:
      if (interAd) interAd->Load();
      Design("ad_Total_Interstitial_Request");
      // Every request adds its delay, so even without failures the next load of this kind goes
      // through the WaitRequest again.
      AddRequestDelayTime(kind);
      // Drops the handle of the routine that is now ending, so that the next StartLoad for this
      // kind isn't turned away as a duplicate.
      CoLoadInter = {};
      QelLog::Log(kTag, "【RequestInterAD");
      break;
    case RequestType::Reward:
      if (rewardedAd) rewardedAd->Load();
      Design("ad_Total_Reward_Request");
      AddRequestDelayTime(kind);
      CoLoadReward = {};
      QelLog::Log(kTag, "【RequestRewardAD】");
      break;
    case RequestType::Banner:
      if (bannerAD) bannerAD->Load();
      AddRequestDelayTime(kind);
      CoLoadBanner = {};
      QelLog::Log(kTag, "【RequestBannerAD");
      break;
  }
}

// With no banner loaded, the wish to show is kept in isWaitShowBanner, and HandleBannerLoaded
// calls this again when the load completes.
void AdsHandler::ShowBanner() {
  if (IsBannerLoad()) {
    isWaitShowBanner = false;
    if (bannerAD) bannerAD->Show();
    QelLog::Log(kTag, "【bannerAD show");
    OnBannerShownEvent.Invoke();
  } else {
    LoadBenner();
    isWaitShowBanner = true;
  }
}

// Clearing both flags cancels a pending show and makes the next ShowBanner request a new load. A
// load still under way may finish afterwards; it then marks the banner as loaded without showing
// it.
void AdsHandler::HideBanner() {
  if (bannerAD) bannerAD->Hide();
  isWaitShowBanner = false;
  SetIsBannerLoad(false);
}

// The pointer leads into waitRequestList and is valid only until that list changes, so use it at
// once and don't store it.
WaitRequest* AdsHandler::FindRequest(RequestType t) {
  for (auto& w : waitRequestList)
    if (w.CurType() == t) return &w;
  return nullptr;
}

bool AdsHandler::IsReadyRequest(RequestType t) const {
  for (const auto& w : waitRequestList)
    if (w.CurType() == t) return w.IsReadyRequest();
  return false;
}

void AdsHandler::AddRequestDelayTime(RequestType t) {
  if (auto* w = FindRequest(t)) w->AddDelayTime();
}

void AdsHandler::AddRequestFailTime(RequestType t) {
  if (auto* w = FindRequest(t)) w->AddFailTime();
}

void AdsHandler::RemoveRequestFailTime(RequestType t) {
  if (auto* w = FindRequest(t)) w->RemoveFailTime();
}

// ------------------------------------------------------------------ SDK reports

void AdsHandler::HandleInterLoaded() {
  QelLog::Log(kTag, "【HandleOnAdLoaded event received");
  OnInterLoadSucceedEvent.Invoke();
  Design("ad_Total_Interstitial_Loaded");
  // A successful load eases the back-off that AddRequestFailTime builds up.
  RemoveRequestFailTime(RequestType::Inter);
}

void AdsHandler::HandleInterFailedToLoad(const AdError& e) {
  QelLog::Log(kTag, "【HandleOnAdFailedToLoad event received with message: " + e.message);
  OnInterLoadFailEvent.Invoke();
  // The error text becomes a further part of the event name, so failures are counted per message:
  // "no fill" gives "ad_Total_Interstitial_LoadFailed:no fill".
  Design("ad_Total_Interstitial_LoadFailed:" + e.message);
  LoadInterAD();
  AddRequestFailTime(RequestType::Inter);
}

void AdsHandler::HandleInterOpened() {
  QelLog::Log(kTag, "【HandleOnAdOpened event received");
  Design("ad_Total_Interstitial_Showed");
  AnalyticsManager::TrackAdEvent(AdAction::Show, AdType::Interstitial, SDK_NAME(), "ad_Total_Interstitial_Showed");
  OnInterShownEvent.Invoke();
}

void AdsHandler::HandleInterFailedToShow(const AdError& e) {
  Design("ad_Total_Interstitial_FailedShow:" + e.message);
  // The ad is used up: tell the facade (its ad is no longer on screen) and load the next one,
  // or interstitials would stop for good.
  OnInterFailedToShowEvent.Invoke();
  LoadInterAD();
}

void AdsHandler::HandleInterClosed() {
  QelLog::Log(kTag, "【HandleAdClosed event received");
  OnInterCloseEvent.Invoke();
  // Loads ahead as soon as the ad is closed, so that the next one can be ready before it is asked
  // for.
  LoadInterAD();
}

void AdsHandler::HandleRewardLoaded() {
  QelLog::Log(kTag, "【HandleRewardedAdLoaded event received");
  OnRVLoadSucceedEvent.Invoke();
  Design("ad_Total_Reward_Loaded");
  RemoveRequestFailTime(RequestType::Reward);
}

void AdsHandler::HandleRewardFailedToLoad(const AdError& e) {
  QelLog::Log(kTag, "【HandleRewardedAdFailedToLoad event received with message: " + e.message);
  OnRVLoadFailedEvent.Invoke();
  Design("ad_Total_Reward_LoadFailed:" + e.message);
  LoadRewardAD();
  AddRequestFailTime(RequestType::Reward);
}

void AdsHandler::HandleRewardOpened() {
  QelLog::Log(kTag, "【HandleRewardedAdOpening event received");
  Design("ad_Total_Reward_Showed");
  AnalyticsManager::TrackAdEvent(AdAction::Show, AdType::RewardedVideo, SDK_NAME(), "ad_Total_Reward_Showed");
  OnRVShownEvent.Invoke();
}

void AdsHandler::HandleRewardFailedToShow(const AdError& e) {
  QelLog::Log(kTag, "【HandleRewardedAdFailedToShow event received with message: " + e.message);
  OnRVFailedToShowEvent.Invoke();
  Design("ad_Total_Reward_FailedShow:" + e.message);
  LoadRewardAD();
}

void AdsHandler::HandleRewardClosed() {
  QelLog::Log(kTag, "【HandleRewardedAdClosed event received");
  OnRVCloseEvent.Invoke();
  LoadRewardAD();
}

// The reward has its own notice, separate from closing. Listeners must grant it on
// OnRVRewardUserEvent, because OnRVCloseEvent also comes when the player earned nothing.
void AdsHandler::HandleUserEarnedReward() {
  QelLog::Log(kTag, "【HandleUserEarnedReward event received");
  OnRVRewardUserEvent.Invoke();
  Design("ad_Total_Reward_Done");
}

void AdsHandler::HandleBannerLoaded() {
  QelLog::Log(kTag, "【HandleBannerAdLoaded event received");
  // Has to be set before ShowBanner, which would otherwise take its not-loaded branch and request
  // another load.
  SetIsBannerLoad(true);
  // With a show pending, listeners get OnBannerShownEvent before OnBannerLoadSucceedEvent.
  if (isWaitShowBanner) ShowBanner();
  OnBannerLoadSucceedEvent.Invoke();
  Design("ad_Total_Banner_Loaded");
}

void AdsHandler::HandleBannerFailedToLoad(const AdError& e) {
  QelLog::Log(kTag, "【HandleFailedToReceiveAd event received with message: " + e.message);
  OnBannerLoadFailEvent.Invoke();
  Design("ad_Total_Banner_LoadFailed:" + e.message);
  LoadBenner();
  AddRequestFailTime(RequestType::Banner);
}

void AdsHandler::HandleBannerOpened() {
  QelLog::Log(kTag, "【HandleBannerAdOpened event received");
  // An opened banner is reported as a click; the shown notice comes from ShowBanner.
  OnBannerClickEvent.Invoke();
}

void AdsHandler::HandleBannerClosed() {
  QelLog::Log(kTag, "【HandleAdClosed event received");
  // Cleared before the notice, so a listener that calls ShowBanner waits for the new load instead
  // of showing the closed banner.
  SetIsBannerLoad(false);
  OnBannerCloseEvent.Invoke();
  LoadBenner();
}
