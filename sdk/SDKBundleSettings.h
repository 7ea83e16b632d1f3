#pragma once
// The bundle's settings resource (assets/config/sdk_settings.json). The values are the publisher's;
// the code reads only enableFPS, enableAd, the two interstitial pacing times and the three Android
// unit ids.
// Unit ids and keys are never written to a log.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct SDKBundleSettings {
  bool enableFPS = false;
  std::string analyticsAndroidGameKey;
  std::string analyticsAndroidSecretKey;
  std::string analyticsIosGameKey;
  std::string analyticsIosSecretKey;
  std::string socialAppId;
  bool enableAd = false;
  float interstitialIntervalTime = 15.f;
  // Seconds into a session before the first interstitial may show; below the interval it changes
  // nothing (the first one is then allowed at once).
  float interstitialFirstDelayTime = 0.f;
  std::string androidAdAppID;
  std::string androidRewardAdUnitID;
  std::string androidInterstitialAdUnitID;
  std::string androidBannerAdUnitID;
  std::string iOSAdAppID;
  std::string iOSRewardAdUnitID;
  std::string iOSInterstitialAdUnitID;
  std::string iOSBannerAdUnitID;
  std::optional<std::string> EditorIdfa;

  static constexpr const char* kResourcePath = "config/sdk_settings";

  // The settings resource; nullptr when it is missing or not a JSON object (with an error line
  // for the latter). A field of the wrong type keeps its default, with an error line naming it.
  static std::shared_ptr<const SDKBundleSettings> Load();
  static std::shared_ptr<const SDKBundleSettings> Parse(std::string_view text, std::string_view source);
};
