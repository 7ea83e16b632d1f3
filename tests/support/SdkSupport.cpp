/*
 * Installs fixed bundle settings for tests and turns logged analytics events into short strings.
 */
#include "support/SdkSupport.h"

#include "sdk/AnalyticsManager.h"
#include "sdk/SDKBundle.h"
#include "sdk/SDKBundleSettings.h"
#include "sdk/SDKServices.h"
#include "sdk/sim/EventLog.h"

namespace fgtest {

std::shared_ptr<SDKBundleSettings> UseTestSdkSettings(float interstitialInterval) {
  auto s = std::make_shared<SDKBundleSettings>();
  s->enableAd = true;
  s->interstitialIntervalTime = interstitialInterval;
  s->androidRewardAdUnitID = "unit-reward";
  s->androidInterstitialAdUnitID = "unit-inter";
  s->androidBannerAdUnitID = "unit-banner";
  // The bundle is handed the same shared object that the caller gets back.
  SDKBundle::SetSDKSettings(s);
  return s;
}

std::vector<std::string> SentEvents() {
  AnalyticsManager::InstantiateAnalytics();
  std::vector<std::string> out;
  // TakeNew empties the log, so the events skipped here are gone for later readers too.
  for (auto& r : SDKServices::Instance()->Events().TakeNew())
    if (r.service == "analytics" && r.kind != "init") out.push_back(r.kind + " " + r.name);
  return out;
}

}  // namespace fgtest
