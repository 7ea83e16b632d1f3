/*
 * Counts the adapter's requests and leaves the reporting to the test. Load and Show call no
 * callbacks; the script methods update the state first and then call back directly, so the
 * callback sees the new state. They don't check their order, so a test can play unusual sequences.
 */
#include "sdk/sim/ScriptedAdSdk.h"

#include "engine/time/Time.h"

void ScriptedAdUnit::Load() {
  ++loadRequests;
  loadRequestTimes.push_back(eng::Time::time());
}

void ScriptedAdUnit::Show() {
  ++showRequests;
  if (format_ == AdFormat::Banner) {
    // A banner stays loaded, so it can be hidden and shown again without another load.
    visible = loaded;
    return;
  }
  if (loaded) {
    loaded = false;
    visible = true;
  }
}

void ScriptedAdUnit::SucceedLoad() {
  loaded = true;
  if (callbacks.onLoaded) callbacks.onLoaded();
}

void ScriptedAdUnit::FailLoad(const std::string& message, int code) {
  loaded = false;
  if (callbacks.onFailedToLoad) callbacks.onFailedToLoad(AdError{code, message});
}

void ScriptedAdUnit::Open() {
  if (callbacks.onOpened) callbacks.onOpened();
}

void ScriptedAdUnit::FailShow(const std::string& message, int code) {
  visible = false;
  if (callbacks.onFailedToShow) callbacks.onFailedToShow(AdError{code, message});
}

void ScriptedAdUnit::EarnReward() {
  if (callbacks.onRewardEarned) callbacks.onRewardEarned();
}

void ScriptedAdUnit::Close() {
  visible = false;
  if (callbacks.onClosed) callbacks.onClosed();
}

void ScriptedAdUnit::Paid(int64_t valueMicros) {
  if (callbacks.onPaid) callbacks.onPaid(AdRevenue{valueMicros});
}

void ScriptedAdSdk::Initialize(std::function<void()> onComplete) {
  initRequested_ = true;
  onInit_ = std::move(onComplete);
}

void ScriptedAdSdk::CompleteInit() {
  // Emptied before the call, so that the callback may set a new one through Initialize.
  auto fn = std::move(onInit_);
  onInit_ = nullptr;
  if (fn) fn();
}

std::shared_ptr<AdUnit> ScriptedAdSdk::CreateAd(AdFormat format, const std::string& unitId) {
  auto u = std::make_shared<ScriptedAdUnit>(format, unitId);
  units_.push_back(u);
  return u;
}

ScriptedAdUnit* ScriptedAdSdk::Unit(AdFormat format) const {
  // Searches from the newest unit and skips destroyed ones. The pointer is valid only while the
  // unit's owner keeps it.
  for (auto it = units_.rbegin(); it != units_.rend(); ++it)
    if (auto u = it->lock(); u && u->format() == format) return u.get();
  return nullptr;
}
