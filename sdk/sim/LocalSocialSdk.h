#pragma once
// The desktop social SDK: its initialisation completes after a delay (so that the bundle's
// queue-until-ready path runs on the desktop too); activations and app events go to the event log.
#include <functional>
#include <memory>

#include "sdk/SocialSdk.h"

class LocalSocialSdk : public SocialSdk, public std::enable_shared_from_this<LocalSocialSdk> {
 public:
  explicit LocalSocialSdk(float initDelaySeconds) : initDelay_(initDelaySeconds) {}

  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override;
  void LogAppEvent(const std::string& eventName, std::optional<double> valueToSum,
                   const EventParams* parameters) override;

  float initDelay() const { return initDelay_; }

 private:
  void Complete();

  float initDelay_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::function<void()> onInit_;
  std::function<void(bool)> onHide_;
};
