/*
 * Answers settings queries from the copy cached in SDKServices and hands events on to
 * AnalyticsManager. The getters go through Current, which triggers the one load on first use and
 * falls back to default settings. Level and production events are turned into names first, while
 * start, success and failure use calls of their own.
 */
#include "sdk/SDKBundle.h"

#include "sdk/AnalyticsManager.h"
#include "sdk/QelLog.h"
#include "sdk/SDKServices.h"

namespace {
// The reference stays valid after the local pointer goes because SDKServices holds the settings
// too; it must not be kept across SetSDKSettings, which may free them. The getters copy their
// value at once.
const SDKBundleSettings& Current() {
  static const SDKBundleSettings fresh;
  auto s = SDKBundle::SDKSettings();
  return s ? *s : fresh;
}
}  // namespace

std::shared_ptr<const SDKBundleSettings> SDKBundle::SDKSettings() {
  SDKServices* svc = SDKServices::Instance();
  // One attempt: the getters run every frame, and a missing file stays missing.
  if (!svc->settings && !svc->settingsLoadTried) {
    svc->settingsLoadTried = true;
    svc->settings = SDKBundleSettings::Load();
  }
  return svc->settings;
}

// Leaves settingsLoadTried alone: installing nullptr before the first query still lets that query
// load the file, while later it makes the getters answer defaults.
void SDKBundle::SetSDKSettings(std::shared_ptr<const SDKBundleSettings> settings) {
  SDKServices::Instance()->settings = std::move(settings);
}

void SDKBundle::SetSaveDir(const std::string& dir) { SDKServices::Instance()->SetSaveDir(dir); }

float SDKBundle::GetInterIntervalTime() { return Current().interstitialIntervalTime; }
float SDKBundle::GetInterFirstDelayTime() { return Current().interstitialFirstDelayTime; }
bool SDKBundle::IsEnableAd() { return Current().enableAd; }
std::string SDKBundle::GetRewardUnitID() { return Current().androidRewardAdUnitID; }
std::string SDKBundle::GetInterUnitID() { return Current().androidInterstitialAdUnitID; }
std::string SDKBundle::GetBannerUnitID() { return Current().androidBannerAdUnitID; }

void SDKBundle::TrackCustomEvent(const std::string& eventName, const std::optional<EventParams>& eventProperties) {
  AnalyticsManager::TrackCustomEvent(eventName, eventProperties);
}

void SDKBundle::TrackCustomEvent(const std::string& eventName, const EventValues& _objs) {
  // Five values or more log an error, yet the event is still passed on whole.
  if (static_cast<int>(_objs.size()) > maxEventCount)
    QelLog::LogE("Event Error",
                 "More than  " + std::to_string(maxEventCount) + " events count, please use other methods!");
  AnalyticsManager::TrackCustomEvent(eventName, _objs);
}

void SDKBundle::TrackSocialCustomEvent(const std::string& eventName,
                                       const std::optional<EventParams>& eventProperties) {
  AnalyticsManager::TrackSocialCustomEvent(eventName, eventProperties);
}

void SDKBundle::OnGameStarted(const std::string& level) { AnalyticsManager::TrackGameStarted(level); }
void SDKBundle::GameSuccess(const std::string& level, int score) {
  AnalyticsManager::TrackGameFinished(true, level, score);
}
void SDKBundle::GameFailed(const std::string& level, int score) {
  AnalyticsManager::TrackGameFinished(false, level, score);
}

void SDKBundle::GameLevelEvent(int worldID, int level) {
  // World 2, level 7 gives "level_2_7"; the numbers are in the name and no values are sent.
  AnalyticsManager::TrackCustomEvent("level_" + std::to_string(worldID) + "_" + std::to_string(level), EventValues{});
}

void SDKBundle::GameProductionEvent(int worldID, int index) {
  AnalyticsManager::TrackCustomEvent("production_" + std::to_string(worldID) + "_" + std::to_string(index),
                                     EventValues{});
}
