#pragma once
// The ads-and-analytics bundle as the tests set it up: ad units named, ads on, and the analytics
// events read back.
#include <memory>
#include <string>
#include <vector>

class SDKBundleSettings;

namespace fgtest {

// Bundle settings with ads enabled, the three ad units named ("unit-reward", "unit-inter",
// "unit-banner") and the given interstitial interval, made current; returned for further changes.
std::shared_ptr<SDKBundleSettings> UseTestSdkSettings(float interstitialInterval = 15.f);

// The analytics events sent since the previous call, as "kind name" (the desktop analytics
// service is started first, so that what waited for it is delivered).
std::vector<std::string> SentEvents();

}  // namespace fgtest
