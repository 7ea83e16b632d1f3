#pragma once
// The bundle's static facade for the game and the ad service: settings getters and event
// operations.
#include <memory>
#include <optional>
#include <string>

#include "sdk/EventValue.h"
#include "sdk/SDKBundleSettings.h"

class SDKBundle {
 public:
  static constexpr const char* Version = "1.0.7";
  static inline std::string token;
  static constexpr int maxEventCount = 4;

  // The settings resource, loaded on first use and cached; nullptr while there is none (the
  // getters then answer the defaults of fresh settings: ads off, interval 15 s, no unit ids).
  static std::shared_ptr<const SDKBundleSettings> SDKSettings();
  // Installs settings from elsewhere (tests, an app with its own configuration).
  static void SetSDKSettings(std::shared_ptr<const SDKBundleSettings> settings);
  // The save folder: the desktop event log is written to events.jsonl in it.
  static void SetSaveDir(const std::string& dir);

  static float GetInterIntervalTime();
  static float GetInterFirstDelayTime();
  static bool IsEnableAd();
  static std::string GetRewardUnitID();
  static std::string GetInterUnitID();
  static std::string GetBannerUnitID();

  // One design event with no properties.
  static void TrackCustomEvent(const std::string& eventName) { TrackCustomEvent(eventName, std::nullopt); }
  static void TrackCustomEvent(const std::string& eventName, const std::optional<EventParams>& eventProperties);
  static void TrackCustomEvent(const std::string& eventName, const EventValues& _objs);
  static void TrackSocialCustomEvent(const std::string& eventName, const std::optional<EventParams>& eventProperties);
  static void OnGameStarted(const std::string& level);
  static void GameSuccess(const std::string& level, int score);
  static void GameFailed(const std::string& level, int score);
  static void GameLevelEvent(int worldID, int level);
  static void GameProductionEvent(int worldID, int index);
};
