/*
 * Holds the SDKs in use and makes the desktop ones only when first asked for, so an SDK set
 * earlier wins and the default is not built. The default ad network takes its settings from
 * Desktop and its overlay from OverlayPresenter, which are created on demand in turn.
 */
#include "sdk/SDKServices.h"

#include "engine/core/Component.h"
#include "sdk/SDKBundleSettings.h"
#include "sdk/sim/AdOverlayPresenter.h"
#include "sdk/sim/DesktopSdkConfig.h"
#include "sdk/sim/EventLog.h"
#include "sdk/sim/LocalSocialSdk.h"
#include "sdk/sim/SimAdNetwork.h"

SDKServices::SDKServices() : events_(std::make_unique<EventLog>()) {}
// Defined here, where EventLog and DesktopSdkConfig are complete types, as unique_ptr needs that
// to delete them.
SDKServices::~SDKServices() = default;

void SDKServices::SetSaveDir(const std::string& dir) {
  saveDir_ = dir;
  events_->SetDir(dir);
}

EventLog& SDKServices::Events() { return *events_; }

const DesktopSdkConfig& SDKServices::Desktop() {
  if (!desktop_) desktop_ = std::make_unique<DesktopSdkConfig>(DesktopSdkConfig::Load());
  return *desktop_;
}

void SDKServices::SetAdSdk(std::shared_ptr<AdSdk> sdk) {
  adSdk_ = std::move(sdk);
  sim_ = std::dynamic_pointer_cast<SimAdNetwork>(adSdk_);
}

AdSdk& SDKServices::GetAdSdk() {
  if (!adSdk_) SetAdSdk(std::make_shared<SimAdNetwork>(Desktop().adNetwork, OverlayPresenter()));
  return *adSdk_;
}

SimAdNetwork* SDKServices::SimNetwork() { return sim_.get(); }

void SDKServices::SetOverlayPresenter(std::shared_ptr<AdOverlayPresenter> presenter) {
  presenter_ = std::move(presenter);
  // A simulated network already in use gets the new overlay; a null presenter is not passed on to
  // it.
  if (sim_ && presenter_) sim_->SetPresenter(presenter_);
}

std::shared_ptr<AdOverlayPresenter> SDKServices::OverlayPresenter() {
  if (!presenter_) presenter_ = std::make_shared<HeadlessAdOverlay>();
  return presenter_;
}

void SDKServices::SetSocialSdk(std::shared_ptr<SocialSdk> sdk) { socialSdk_ = std::move(sdk); }

SocialSdk& SDKServices::GetSocialSdk() {
  if (!socialSdk_) socialSdk_ = std::make_shared<LocalSocialSdk>(Desktop().socialInitDelaySeconds);
  return *socialSdk_;
}

void SDKServices::SetAnalytics(eng::Component* host, AnalyticsService* service) {
  analyticsHost_.reset(host);
  analytics_ = service;
}

// The weak host guards the raw pointer: once the component is gone, this answers nullptr.
AnalyticsService* SDKServices::Analytics() const { return analyticsHost_ ? analytics_ : nullptr; }
