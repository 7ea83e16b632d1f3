#pragma once
// The simulated ad network of the desktop. Loads come back after a short latency, filled at the
// configured rate ("No fill" otherwise, "Network unavailable" while the network is switched off).
// Showing a full-screen ad opens the overlay with a countdown; when it runs out the close button
// appears, and a rewarded ad reports its reward. Closing earlier reports only the close.
//
// Everything advances by frames (unscaled frame time) through a small runner object in the
// scene, and every callback is delivered from a frame, never from inside Load or Show.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/AdSdk.h"
#include "sdk/sim/AdOverlayPresenter.h"
#include "sdk/sim/DesktopSdkConfig.h"

// How the next shown ad ends: the player's own doing (Interactive: whatever the presenter
// reports), watched to the end and closed at once (Watch), closed at once without a reward
// (Skip), or failing to show (Fail).
enum class SimShowOutcome { Interactive, Watch, Skip, Fail };

const char* SimShowOutcomeName(SimShowOutcome outcome);
std::optional<SimShowOutcome> ParseSimShowOutcome(std::string_view text);

class SimAdUnit;

class SimAdNetwork : public AdSdk, public std::enable_shared_from_this<SimAdNetwork> {
 public:
  // Error codes of the reports.
  enum ErrorCode {
    kInvalidUnit = 1,
    kNoFill = 2,
    kNetworkUnavailable = 3,
    kExpired = 4,
    kNotLoaded = 5,
    kAlreadyShowing = 6,
    kShowFailed = 7
  };

  SimAdNetwork(SimAdNetworkConfig config, std::shared_ptr<AdOverlayPresenter> presenter);
  ~SimAdNetwork() override;

  std::string NetworkName() const override { return "SimAdNetwork"; }
  std::string TestUnitId(AdFormat format) const override;
  void Initialize(std::function<void()> onComplete) override;
  std::shared_ptr<AdUnit> CreateAd(AdFormat format, const std::string& unitId) override;

  bool IsInitialized() const { return initialized_; }

  // Off: loads fail and loaded ads expire (each reported as a failed load, so that the app
  // requests again); an ad on screen plays on.
  void SetAvailable(bool on);
  bool available() const { return available_; }
  void SetFillRate(float rate);  // clamped to [0, 1]
  float fillRate() const { return config_.fillRate; }
  // One-shot: applies to the next ad shown, then the default comes back.
  void SetNextShowOutcome(SimShowOutcome outcome) { nextOutcome_ = outcome; }
  std::optional<SimShowOutcome> nextShowOutcome() const { return nextOutcome_; }
  void SetDefaultOutcome(SimShowOutcome outcome) { defaultOutcome_ = outcome; }
  SimShowOutcome defaultOutcome() const { return defaultOutcome_; }

  void SetPresenter(std::shared_ptr<AdOverlayPresenter> presenter);
  AdOverlayPresenter& presenter() const { return *presenter_; }
  const SimAdNetworkConfig& config() const { return config_; }

  // A full-screen ad is on screen (from Show until its close is reported).
  bool IsShowing() const { return showing_ != nullptr; }

  // One frame; the runner calls it.
  void Tick(float dt);

 private:
  friend class SimAdUnit;
  void Register(SimAdUnit* unit);
  void Unregister(SimAdUnit* unit);
  void EnsureRunner();
  bool RollFill();
  SimShowOutcome TakeOutcome();
  void OnClosePressed();

  SimAdNetworkConfig config_;
  std::shared_ptr<AdOverlayPresenter> presenter_;
  std::vector<SimAdUnit*> units_;
  SimAdUnit* showing_ = nullptr;
  std::vector<std::function<void()>> pendingInit_;
  bool initialized_ = false;
  bool available_ = true;
  std::optional<SimShowOutcome> nextOutcome_;
  SimShowOutcome defaultOutcome_ = SimShowOutcome::Interactive;
  std::mt19937 rng_;
  struct RunnerRef;
  std::unique_ptr<RunnerRef> runner_;
};

// One ad object of the simulated network.
class SimAdUnit : public AdUnit {
 public:
  SimAdUnit(std::weak_ptr<SimAdNetwork> network, AdFormat format, std::string unitId);
  ~SimAdUnit() override;

  AdFormat format() const override { return format_; }
  void Load() override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;
  void Hide() override;

  bool IsLoading() const { return loading_; }
  bool IsShowing() const { return showing_; }
  bool bannerVisible() const { return bannerVisible_; }

 private:
  friend class SimAdNetwork;
  void Tick(float dt);
  void Post(std::function<void()> report);
  void ReportLoadFailed(int code, std::string message);
  void FinishLoad();
  void Close();
  int64_t ValueMicros() const;

  std::weak_ptr<SimAdNetwork> network_;
  AdFormat format_;
  std::string unitId_;
  std::deque<std::function<void()>> reports_;
  bool loading_ = false;
  float loadLeft_ = 0.f;
  bool loaded_ = false;
  bool showing_ = false;
  bool countdownDone_ = false;
  bool closeRequested_ = false;
  float showLeft_ = 0.f;
  SimShowOutcome mode_ = SimShowOutcome::Interactive;
  bool bannerVisible_ = false;
  bool bannerPaid_ = false;
};
