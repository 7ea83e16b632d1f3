#pragma once
// The ad facade the game calls: rewarded ads with a place name and a reward action, interstitials
// paced by the interval setting, the remove-ads switch, the ad counts and the ad analytics events.
//
// Every ad button: if (AdManager::Instance()->IsRewardADReadyForTap())
//                    AdManager::Instance()->ShowRewardAD("Spin", [this] { SuccessAD(); }, nullptr);
// and grants the reward only in that action (it runs 0.1 s after the ad reports the reward).
#include <functional>
#include <string>

#include "base/Singleton.h"
#include "sdk/AdsHandler.h"
#include "sdk/WaitLogEvent.h"

class AdManager : public SingletonComponent<AdManager> {
 public:
  float curInterTime = 0.f;
  std::string AdName;
  bool isReadyInterTime = false;
  std::function<void()> rewardDoneCallBack;
  std::function<void()> rewardFailedCallBack;
  float delayRewardTime = 0.1f;
  WaitLogEvent interLogEvent{RequestType::Inter};
  WaitLogEvent rewardLogEvent{RequestType::Reward};
  std::string REWARD_AD_COUNT = "PLAYER_AD_COUNT";
  std::string INTERSTITIAL_AD_COUNT = "PLAYER_INTERSTITIAL_AD_COUNT";
  static constexpr const char* REMOVE_AD_KEY = "REMOVE_NO_KEY";

  // Stored under their keys; the setters send the count events at 1, 5 and 10.
  int RewardAdCount() const { return m_rewardAdCount; }
  void SetRewardAdCount(int value);
  int InterstitialAdCount() const { return m_intertitialAdCount; }
  void SetInterstitialAdCount(int value);
  // Interstitials switched off (stored as 1, or -1 when switched back on).
  bool IsRemoveAD() const { return m_isRemoveAD; }
  void SetIsRemoveAD(bool value);
  // An ad is on screen.
  bool IsPlayingAD() const { return isPlayingAD_; }
  void SetIsPlayingAD(bool value) { isPlayingAD_ = value; }

  void Init();
  bool IsRewardADReady();
  void ShowRewardAD(const std::string& _adName, std::function<void()> doneCallBack,
                    std::function<void()> failedCallBack = nullptr);
  bool IsInterstitialADReady();
  void ShowInterstitialAD();
  void ResetInterTime();
  void RemoveAds();
  // Interstitials wait while the hold answers true (a reward or a celebration is on screen): a
  // request made then is kept and shown once the hold lets go, if the pacing still allows it.
  // The screens fill it in; none means nothing holds.
  void SetInterstitialHold(std::function<bool()> hold) { interHold_ = std::move(hold); }
  bool IsInterstitialHeld() const { return interHold_ && interHold_(); }
  bool HasPendingInterstitial() const { return interPending_; }
  // Runs when a rewarded ad the player asked for ends without its reward (closed early or failed
  // to show), so that the screen can say so. The screens fill it in.
  void SetRewardMissedHandler(std::function<void()> handler) { rewardMissed_ = std::move(handler); }
  // The check of an ad button the player tapped: a rewarded ad is ready, or the not-ready handler
  // (filled in by the screens) says there is none to watch now, and false.
  bool IsRewardADReadyForTap();
  void SetRewardNotReadyHandler(std::function<void()> handler) { rewardNotReady_ = std::move(handler); }
  bool IsBannerADReady();
  void ShowBannerAD();
  void HideBannerAD();

  void OnRVRewardUser();
  void OnRVFailedToShow();
  void OnRVClose();
  void OnInterClose();
  void OnInterFailedToShow();
  void LogAdCount(const std::string& name, int count);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  static eng::Routine DelayReward(eng::Weak<AdManager> self, float seconds, std::function<void()> done);
  void Unsubscribe();

  int m_rewardAdCount = 0;
  int m_intertitialAdCount = 0;
  bool m_isRemoveAD = false;
  bool isPlayingAD_ = false;
  std::function<bool()> interHold_;
  bool interPending_ = false;
  std::function<void()> rewardMissed_;
  std::function<void()> rewardNotReady_;
  // A rewarded ad is on screen and has not paid yet.
  bool rewardShowing_ = false;
  void RewardMissed();
  eng::Weak<AdsHandler> subscribedTo_;
  std::vector<std::pair<AdNotice*, AdNotice::Token>> tokens_;
};
