#pragma once
// What the ad adapter needs from an advertising SDK: initialise, then one ad object per unit id
// (rewarded, interstitial or banner) that loads, reports whether it is loaded, shows (and for the
// banner hides), and reports back through its callbacks.
//
// Contract for implementations: every callback runs on the game's main thread, from a frame of
// the running scene, never from inside the Load or Show call that caused it. An SDK that reports
// on its own threads queues its reports and delivers them from a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class AdFormat { Rewarded, Interstitial, Banner };

// "rewarded", "interstitial", "banner".
const char* AdFormatName(AdFormat format);

struct AdError {
  int code = 0;
  std::string message;
};

// The revenue of one impression, as ad networks report it.
struct AdRevenue {
  int64_t valueMicros = 0;
  std::string currencyCode = "USD";
  std::string precision = "estimated";
};

struct AdUnitCallbacks {
  std::function<void()> onLoaded;
  std::function<void(const AdError&)> onFailedToLoad;
  std::function<void()> onOpened;
  std::function<void(const AdError&)> onFailedToShow;
  std::function<void()> onClosed;
  std::function<void()> onRewardEarned;  // rewarded ads only
  std::function<void(const AdRevenue&)> onPaid;
};

class AdUnit {
 public:
  virtual ~AdUnit() = default;
  virtual AdFormat format() const = 0;
  // Starts loading an ad with a default request; the result arrives as onLoaded or onFailedToLoad.
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  // Full-screen formats: onOpened ... onClosed, or onFailedToShow. The banner just appears.
  virtual void Show() = 0;
  // Banner only; full-screen formats ignore it.
  virtual void Hide() = 0;

  AdUnitCallbacks callbacks;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  // The network's name, reported with the ad analytics events.
  virtual std::string NetworkName() const = 0;
  // The network's published test unit ids (not used by the live flow).
  virtual std::string TestUnitId(AdFormat format) const = 0;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::shared_ptr<AdUnit> CreateAd(AdFormat format, const std::string& unitId) = 0;
};
