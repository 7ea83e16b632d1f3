#pragma once
// Which outside SDKs the bundle runs on, and the bundle's process-wide state. The app picks the
// SDKs (and the save folder) before the bundle starts; whatever it leaves unset gets the desktop
// stand-ins: the simulated ad network with a headless overlay, the local social SDK, and the
// local analytics service, all writing to events.jsonl in the save folder.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "base/Singleton.h"
#include "engine/core/Object.h"

class AdSdk;
class SocialSdk;
class AnalyticsService;
class EventLog;
class SimAdNetwork;
class AdOverlayPresenter;
struct SDKBundleSettings;
struct DesktopSdkConfig;
namespace eng {
class Component;
}

class SDKServices : public Singleton<SDKServices> {
 public:
  SDKServices();
  ~SDKServices() override;

  // The save folder; the event log goes to events.jsonl in it (memory only until it is set).
  void SetSaveDir(const std::string& dir);
  const std::string& SaveDir() const { return saveDir_; }
  EventLog& Events();

  void SetAdSdk(std::shared_ptr<AdSdk> sdk);
  AdSdk& GetAdSdk();
  // The simulated network when it is the ad SDK in use, else nullptr.
  SimAdNetwork* SimNetwork();
  // The overlay of the simulated network (the UI supplies a drawn one; headless by default).
  void SetOverlayPresenter(std::shared_ptr<AdOverlayPresenter> presenter);
  std::shared_ptr<AdOverlayPresenter> OverlayPresenter();

  void SetSocialSdk(std::shared_ptr<SocialSdk> sdk);
  SocialSdk& GetSocialSdk();

  const DesktopSdkConfig& Desktop();

  // The bundle's settings cache (SDKBundle.SDKSettings).
  std::shared_ptr<const SDKBundleSettings> settings;
  bool settingsLoadTried = false;

  // The analytics service in the scene, once AnalyticsManager has found or made it.
  void SetAnalytics(eng::Component* host, AnalyticsService* service);
  AnalyticsService* Analytics() const;
  bool warnedNoAnalytics = false;
  // Events sent before the service runs (the game may start before the bundle's object does),
  // delivered in order when it starts; the oldest go beyond kMaxPendingAnalytics.
  std::deque<std::function<void(AnalyticsService&)>> pendingAnalytics;
  size_t droppedAnalytics = 0;
  static constexpr size_t kMaxPendingAnalytics = 1000;

 private:
  std::string saveDir_;
  std::unique_ptr<EventLog> events_;
  std::shared_ptr<AdSdk> adSdk_;
  std::shared_ptr<SimAdNetwork> sim_;
  std::shared_ptr<AdOverlayPresenter> presenter_;
  std::shared_ptr<SocialSdk> socialSdk_;
  std::unique_ptr<DesktopSdkConfig> desktop_;
  eng::Weak<eng::Component> analyticsHost_;
  AnalyticsService* analytics_ = nullptr;
};
