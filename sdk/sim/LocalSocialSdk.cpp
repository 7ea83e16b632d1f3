/*
 * Simulates a slow start-up: Init keeps the callbacks and starts a routine, which waits in real
 * time and then calls Complete. That opens the gate checked by ActivateApp and LogAppEvent; calls
 * made earlier are dropped with a warning, so callers must hold them until the callback.
 */
#include "sdk/sim/LocalSocialSdk.h"

#include "engine/routine/Routine.h"
#include "sdk/QelCoDelegator.h"
#include "sdk/QelLog.h"
#include "sdk/SDKServices.h"
#include "sdk/sim/EventLog.h"

namespace {

constexpr const char* kTag = "LocalSocialSdk";

eng::Routine CompleteLater(std::weak_ptr<LocalSocialSdk> sdk, float seconds, std::function<void()> complete) {
  co_await eng::WaitForSecondsRealtime(seconds);
  // `complete` captures a raw `this`, so it must not run once the SDK is gone.
  if (sdk.lock()) complete();
}

}  // namespace

void LocalSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
  onInit_ = std::move(onInitComplete);
  onHide_ = std::move(onHideGame);
  if (initializing_) return;  // the running start-up reports to the newest callback
  initializing_ = true;
  // Needs a shared_ptr owner; otherwise this is empty and the delayed completion never comes.
  std::weak_ptr<LocalSocialSdk> self = weak_from_this();
  auto handle = QelCoDelegator::StartRoutineEx(CompleteLater(self, initDelay_, [this] { Complete(); }));
  if (!handle.running() && initializing_) Complete();  // no scene to wait in
}

void LocalSocialSdk::Complete() {
  if (!initializing_) return;
  initializing_ = false;
  initialized_ = true;
  SDKServices::Instance()->Events().Append("social", "init", "initialized");
  // Calling a copy lets the callback run Init again, which replaces onInit_.
  if (auto cb = onInit_) cb();
}

void LocalSocialSdk::ActivateApp() {
  if (!initialized_) {
    QelLog::LogW(kTag, "ActivateApp before initialisation is ignored");
    return;
  }
  SDKServices::Instance()->Events().Append("social", "activation", "activate_app");
}

void LocalSocialSdk::LogAppEvent(const std::string& eventName, std::optional<double> valueToSum,
                                 const EventParams* parameters) {
  if (!initialized_) {
    QelLog::LogW(kTag, "App event before initialisation is dropped: " + eventName);
    return;
  }
  EventParams fields;
  if (parameters) fields = *parameters;
  if (valueToSum) fields.Set("_valueToSum", *valueToSum);
  SDKServices::Instance()->Events().Append("social", "app_event", eventName, EventFieldsJson(fields));
}
