#pragma once
// What the bundle needs from a social-network SDK: initialisation (with a completion and a
// "the SDK covers the game" notice), an is-initialised query, app activation and app events
// with a parameter map. Callbacks run on the main thread.
#include <functional>
#include <optional>
#include <string>

#include "sdk/EventValue.h"

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& eventName, std::optional<double> valueToSum,
                           const EventParams* parameters) = 0;
};
