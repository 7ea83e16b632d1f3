#pragma once
// The ad SDK adapter: makes the SDK's ad objects from the configured unit ids, loads them ahead
// with the retry back-off of WaitRequest, shows them, and turns the SDK's reports into plain
// notices that AdManager listens to.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Singleton.h"
#include "engine/routine/Routine.h"
#include "sdk/AdSdk.h"
#include "sdk/WaitRequest.h"

// A notice without arguments; listeners add themselves and remove themselves by their token.
class AdNotice {
 public:
  using Token = int;
  Token Add(std::function<void()> fn);
  void Remove(Token token);
  void Invoke() const;  // over a snapshot, in the order listeners were added
  size_t Count() const { return listeners_.size(); }

 private:
  std::vector<std::pair<Token, std::function<void()>>> listeners_;
  Token next_ = 1;
};

class AdsHandler : public SingletonComponent<AdsHandler> {
 public:
  // The ad network's name, reported with the ad analytics events (from the SDK in use).
  const std::string& SDK_NAME() const { return sdkName_; }

  std::string rewardTestId, interTestId, bannerTestId;
  std::string rewardId, interId, bannerId;

  AdNotice OnADInitEvent;
  AdNotice OnInterLoadFailEvent, OnInterLoadSucceedEvent, OnInterShownEvent, OnInterSucceedShownEvent,
      OnInterFailedToShowEvent, OnInterCloseEvent;
  AdNotice OnRVLoadSucceedEvent, OnRVLoadFailedEvent, OnRVShownEvent, OnRVCloseEvent, OnRVRewardUserEvent,
      OnRVFailedToShowEvent;
  AdNotice OnBannerLoadSucceedEvent, OnBannerLoadFailEvent, OnBannerClickEvent, OnBannerShownEvent, OnBannerCloseEvent;

  bool IsBannerLoad() const { return isBannerLoad_; }
  void SetIsBannerLoad(bool v) { isBannerLoad_ = v; }
  bool isInitSuccess = false;
  bool isWaitShowBanner = false;
  std::vector<WaitRequest> waitRequestList;
  eng::RoutineHandle CoLoadReward, CoLoadInter, CoLoadBanner;
  std::shared_ptr<AdUnit> rewardedAd, interAd, bannerAD;

  void Init();
  void InitUnitID(const std::string& reward, const std::string& inter, const std::string& banner);
  void InitEvent();

  bool IsRewardADReady() const { return rewardedAd && rewardedAd->IsLoaded(); }
  bool IsInterstitialADReady() const { return interAd && interAd->IsLoaded(); }
  void ShowRewardAD();
  void ShowInterstitialAD();
  void LoadRewardAD();
  void LoadInterAD();
  void LoadBenner();
  void ShowBanner();
  void HideBanner();

  bool IsReadyRequest(RequestType t) const;
  void AddRequestDelayTime(RequestType t);
  void AddRequestFailTime(RequestType t);
  void RemoveRequestFailTime(RequestType t);
  WaitRequest* FindRequest(RequestType t);

  // SDK reports.
  void HandleInterLoaded();
  void HandleInterFailedToLoad(const AdError& e);
  void HandleInterOpened();
  void HandleInterFailedToShow(const AdError& e);
  void HandleInterClosed();
  void HandleRewardLoaded();
  void HandleRewardFailedToLoad(const AdError& e);
  void HandleRewardOpened();
  void HandleRewardFailedToShow(const AdError& e);
  void HandleRewardClosed();
  void HandleUserEarnedReward();
  void HandleBannerLoaded();
  void HandleBannerFailedToLoad(const AdError& e);
  void HandleBannerOpened();
  void HandleBannerClosed();

 protected:
  void Update() override;

 private:
  static eng::Routine CoLoad(eng::Weak<AdsHandler> self, RequestType kind);
  void SendLoadRequest(RequestType kind);
  void StartLoad(RequestType kind, eng::RoutineHandle& handle);
  void OnSdkInitialized();

  std::string sdkName_;
  bool isBannerLoad_ = false;
};
