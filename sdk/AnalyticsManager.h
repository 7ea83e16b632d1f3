#pragma once
// The analytics facade: design, progression and ad events to the analytics service, app events
// to the social SDK through SocialMgr.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/AnalyticsService.h"
#include "sdk/EventValue.h"

struct SDKBundleSettings;

class AnalyticsManager {
 public:
  static constexpr const char* TAG = "QelGamesAnalytics";

  // Neither argument is read: the services take their own configuration.
  static void Initialize(std::shared_ptr<const SDKBundleSettings> Settings, bool consent);
  // Finds the analytics service's component in the scene, or makes a scene object carrying the
  // desktop one; the object bears the service's name. Then starts the service.
  static void InstantiateAnalytics();
  static void OnApplicationResume();

  static void TrackGameStarted(const std::string& level);
  static void TrackGameFinished(bool levelComplete, const std::string& level, int score);
  // No map: one design event named eventName. A map: one event "name:key:value" per entry, in
  // order (an empty map sends nothing).
  static void TrackCustomEvent(const std::string& eventName, const std::optional<EventParams>& eventValue);
  // One design event: eventName, then ":value" for each value.
  static void TrackCustomEvent(const std::string& eventName, const EventValues& eventValue);
  static void TrackSocialCustomEvent(const std::string& eventName, const std::optional<EventParams>& eventProperties);

  // Straight to the service, without a log line (the ad service's own events).
  static void TrackDesignEvent(const std::string& eventName);
  static void TrackAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement);
  static void TrackAdImpression(const std::string& network, AdFormat format, const AdRevenue& revenue);

  // The running service, nullptr before InstantiateAnalytics (events then wait for it).
  static AnalyticsService* Service();

 private:
  static void LogSent(const std::string& name);
  static void Send(std::function<void(AnalyticsService&)> event);
};
