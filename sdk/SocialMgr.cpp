/*
 * Initialises the social SDK and sends app events to it, queueing them while IsInitialized answers
 * false. The completion callback reports the activation first and then empties the queues through
 * TrackEvent. After a failed initialisation the queues stay as they are.
 */
#include "sdk/SocialMgr.h"

#include "engine/time/Time.h"
#include "sdk/QelLog.h"
#include "sdk/SDKServices.h"
#include "sdk/SocialSdk.h"

namespace {
constexpr const char* kBundleTag = "QelSDKBundle";
}

void SocialMgr::Init() {
  SocialSdk& sdk = SDKServices::Instance()->GetSocialSdk();
  if (sdk.IsInitialized()) {
    // Init also serves later calls: a ready SDK only gets another activation.
    sdk.ActivateApp();
    return;
  }
  sdk.Init([] { SocialMgr::Instance()->InitCallback(); }, [](bool shown) { SocialMgr::Instance()->OnHideGame(shown); });
}

void SocialMgr::InitCallback() {
  isInit = true;
  SocialSdk& sdk = SDKServices::Instance()->GetSocialSdk();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    TrackStoredEvent();
    QelLog::Log(kBundleTag, "Social SDK initialized");
  } else {
    QelLog::LogE(kBundleTag, "Failed to Initialize the Social SDK");
  }
}

void SocialMgr::OnHideGame(bool isGameShown) { eng::Time::SetTimeScale(isGameShown ? 1.f : 0.f); }

void SocialMgr::Log_Social_Event(const std::string& eventName, const std::optional<std::string>& param,
                                 const std::optional<EventValue>& obj) {
  // With either one missing, the event goes out without parameters.
  if (param && obj)
    TrackEvent(eventName, EventParams{{*param, *obj}});
  else
    TrackEvent(eventName, std::nullopt);
}

void SocialMgr::Log_Social_Event(const std::string& eventName, const std::optional<EventParams>& dic) {
  TrackEvent(eventName, dic);
}

void SocialMgr::TrackEvent(const std::string& eventName, const std::optional<EventParams>& eventParam) {
  SocialSdk& sdk = SDKServices::Instance()->GetSocialSdk();
  if (sdk.IsInitialized()) {
    // The pointer refers to the caller's map, so it is good only during this call.
    sdk.LogAppEvent(eventName, std::nullopt, eventParam ? &*eventParam : nullptr);
    return;
  }
  if (eventParam)
    storedComplexEvent.emplace_back(eventName, *eventParam);
  else
    storedEvent.push_back(eventName);
}

void SocialMgr::TrackStoredEvent() {
  // Moved out first because TrackEvent appends to the same vector if the SDK is not ready, which
  // would break the loop.
  auto simple = std::move(storedEvent);
  storedEvent.clear();
  for (const auto& name : simple) TrackEvent(name, std::nullopt);
  auto complex = std::move(storedComplexEvent);
  storedComplexEvent.clear();
  for (const auto& [name, params] : complex) TrackEvent(name, params);
}
