#pragma once
// Settings of the desktop stand-ins for the platform SDKs: the "desktop" section of
// assets/config/sdk_settings.json.
//   "desktop": {
//     "adNetwork": { "fillRate": 1.0, "loadLatencySeconds": 0.5, "rewardedSeconds": 5,
//                    "interstitialSeconds": 3, "seed": 1, "rewardedValueMicros": 12000, ... },
//     "socialInitDelaySeconds": 1.5 }
#include <cstdint>
#include <string_view>

struct SimAdNetworkConfig {
  float fillRate = 1.f;             // share of load requests that get an ad, 0 to 1
  float loadLatencySeconds = 0.5f;  // from a load request to its result
  float rewardedSeconds = 5.f;      // countdown before the close button, rewarded ads
  float interstitialSeconds = 3.f;  // the same for interstitials
  uint32_t seed = 1;                // the network's own random draws (fill), apart from the game's
  int64_t rewardedValueMicros = 12000;
  int64_t interstitialValueMicros = 6000;
  int64_t bannerValueMicros = 300;
};

struct DesktopSdkConfig {
  SimAdNetworkConfig adNetwork;
  float socialInitDelaySeconds = 1.5f;

  // From the settings resource; defaults where the section or a value is missing (a bad value
  // keeps its default, with an error line).
  static DesktopSdkConfig Load();
  static DesktopSdkConfig Parse(std::string_view text, std::string_view source);
};
