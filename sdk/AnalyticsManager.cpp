#include "sdk/AnalyticsManager.h"

#include "engine/core/Scene.h"
#include "sdk/QelLog.h"
#include "sdk/SDKServices.h"
#include "sdk/SocialMgr.h"
#include "sdk/sim/LocalAnalytics.h"

namespace {
constexpr const char* kBundleTag = "QelSDKBundle";
}

void AnalyticsManager::Initialize(std::shared_ptr<const SDKBundleSettings>, bool) {
  InstantiateAnalytics();
  SocialMgr::Instance()->Init();
  QelLog::Log(kBundleTag, "Initializing AnalyticsManager");
}

void AnalyticsManager::InstantiateAnalytics() {
  eng::Scene* scene = eng::Scene::Current();
  if (!scene) {
    QelLog::LogE(kBundleTag, "No scene to start the analytics service in");
    return;
  }
  eng::Component* host = nullptr;
  AnalyticsService* service = nullptr;
  // Any component of the scene that is an analytics service will do; else the desktop one.
  std::vector<AnalyticsService*> found = scene->FindComponents<AnalyticsService>(false);
  if (!found.empty()) {
    service = found.front();
    host = dynamic_cast<eng::Component*>(service);
  } else {
    eng::Node* node = scene->CreateNode("LocalAnalytics");
    auto* local = node->AddComponent<LocalAnalytics>();
    node->SetActive(true);
    host = local;
    service = local;
  }
  if (host) host->node()->SetName(service->ServiceName());
  SDKServices::Instance()->SetAnalytics(host, service);
  service->Initialize();
  QelLog::Log(kBundleTag, "Analytics service " + service->ServiceName() + " initialized");
}

AnalyticsService* AnalyticsManager::Service() {
  AnalyticsService* s = SDKServices::Instance()->Analytics();
  if (!s && !SDKServices::Instance()->warnedNoAnalytics) {
    SDKServices::Instance()->warnedNoAnalytics = true;
    QelLog::LogW(TAG, "The analytics service is not running; events are dropped");
  }
  return s;
}

void AnalyticsManager::OnApplicationResume() {
  if (SocialMgr::Instance()->isInit) SocialMgr::Instance()->Init();
}

void AnalyticsManager::TrackGameStarted(const std::string& level) {
  if (auto* s = Service()) s->ProgressionEvent(ProgressionStatus::Start, level, std::nullopt);
}

void AnalyticsManager::TrackGameFinished(bool levelComplete, const std::string& level, int score) {
  if (auto* s = Service())
    s->ProgressionEvent(levelComplete ? ProgressionStatus::Complete : ProgressionStatus::Fail, level, score);
}

void AnalyticsManager::LogSent(const std::string& name) {
  AnalyticsService* s = SDKServices::Instance()->Analytics();
  QelLog::Log(TAG, "Sending event " + name + " to " + (s ? s->ServiceName() : std::string("no analytics service")));
}

void AnalyticsManager::TrackCustomEvent(const std::string& eventName, const std::optional<EventParams>& eventValue) {
  if (!eventValue) {
    TrackDesignEvent(eventName);
    LogSent(eventName);
    return;
  }
  std::string last = eventName;
  for (const auto& [key, value] : *eventValue) {
    last = eventName;
    last += ':';
    last += key;
    last += ':';
    last += value.DefaultText();
    TrackDesignEvent(last);
  }
  LogSent(last);
}

void AnalyticsManager::TrackCustomEvent(const std::string& eventName, const EventValues& eventValue) {
  std::string name = eventName;
  for (const auto& v : eventValue) {
    name += ':';
    name += v.DefaultText();
  }
  TrackDesignEvent(name);
  LogSent(name);
}

void AnalyticsManager::TrackSocialCustomEvent(const std::string& eventName,
                                              const std::optional<EventParams>& eventProperties) {
  SocialMgr::Instance()->Log_Social_Event(eventName, eventProperties);
}

void AnalyticsManager::TrackDesignEvent(const std::string& eventName) {
  if (auto* s = Service()) s->DesignEvent(eventName);
}

void AnalyticsManager::TrackAdEvent(AdAction action, AdType type, const std::string& network,
                                    const std::string& placement) {
  if (auto* s = Service()) s->AdEvent(action, type, network, placement);
}

void AnalyticsManager::TrackAdImpression(const std::string& network, AdFormat format, const AdRevenue& revenue) {
  if (auto* s = Service()) s->AdImpression(network, format, revenue);
}
