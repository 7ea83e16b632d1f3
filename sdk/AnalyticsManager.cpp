/*
 * Passes game, design and ad events to whichever analytics service is running and holds them back
 * until there is one. The Track methods wrap an event in a closure and give it to Send, which runs
 * it at once or queues it. InstantiateAnalytics finds or creates the service, starts it and then
 * replays the queue. The service pointer, the queue and the loss counter live in SDKServices, so
 * this class keeps no state. Social events take a separate path through SocialMgr.
 */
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
  // Without a scene nothing is registered, and events go on collecting in the queue.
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
    // AnalyticsService is not itself a component type, so the owning component has to be found by
    // a cast across the object's base classes.
    host = dynamic_cast<eng::Component*>(service);
  } else {
    eng::Node* node = scene->CreateNode("LocalAnalytics");
    auto* local = node->AddComponent<LocalAnalytics>();
    node->SetActive(true);
    host = local;
    service = local;
  }
  if (host) host->node()->SetName(service->ServiceName());
  SDKServices* svc = SDKServices::Instance();
  // From here on Send reaches the service directly, so events sent during Initialize go ahead of
  // the queued ones.
  svc->SetAnalytics(host, service);
  service->Initialize();
  QelLog::Log(kBundleTag, "Analytics service " + service->ServiceName() + " initialized");
  // The queue is moved out before the replay, so the loop never runs over a container that Send
  // can change. The clear is needed because a moved-from container has no guaranteed content.
  auto pending = std::move(svc->pendingAnalytics);
  svc->pendingAnalytics.clear();
  if (svc->droppedAnalytics > 0)
    QelLog::LogW(TAG,
                 std::to_string(svc->droppedAnalytics) + " events sent before the analytics service started were lost");
  svc->droppedAnalytics = 0;
  // Replays oldest first, and only after Initialize, so the service is started before it gets
  // them.
  for (auto& e : pending) e(*service);
}

// The event may run long after the caller has returned, so a closure must own its data and not
// hold references.
void AnalyticsManager::Send(std::function<void(AnalyticsService&)> event) {
  SDKServices* svc = SDKServices::Instance();
  if (AnalyticsService* s = svc->Analytics()) {
    event(*s);
    return;
  }
  if (!svc->warnedNoAnalytics) {
    svc->warnedNoAnalytics = true;
    QelLog::LogW(TAG, "The analytics service is not running yet; events wait for it");
  }
  svc->pendingAnalytics.push_back(std::move(event));
  // When the queue is full, the oldest event makes room: one more event than the limit leaves the
  // queue at the limit and droppedAnalytics one higher.
  if (svc->pendingAnalytics.size() > SDKServices::kMaxPendingAnalytics) {
    svc->pendingAnalytics.pop_front();
    ++svc->droppedAnalytics;
  }
}

AnalyticsService* AnalyticsManager::Service() { return SDKServices::Instance()->Analytics(); }

void AnalyticsManager::OnApplicationResume() {
  if (SocialMgr::Instance()->isInit) SocialMgr::Instance()->Init();
}

void AnalyticsManager::TrackGameStarted(const std::string& level) {
  // A start has no score, hence nullopt; a finish sends its score for both Complete and Fail.
  Send([level](AnalyticsService& s) { s.ProgressionEvent(ProgressionStatus::Start, level, std::nullopt); });
}

void AnalyticsManager::TrackGameFinished(bool levelComplete, const std::string& level, int score) {
  ProgressionStatus status = levelComplete ? ProgressionStatus::Complete : ProgressionStatus::Fail;
  Send([status, level, score](AnalyticsService& s) { s.ProgressionEvent(status, level, score); });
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
    // Starts again from the bare name for each entry: "x" with a=1 and b=2 sends "x:a:1" and
    // "x:b:2". Only the last name is logged.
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
  // Here the name keeps growing: "x" with the values "a" and 1 becomes the single event "x:a:1".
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
  Send([eventName](AnalyticsService& s) { s.DesignEvent(eventName); });
}

void AnalyticsManager::TrackAdEvent(AdAction action, AdType type, const std::string& network,
                                    const std::string& placement) {
  // Capturing by value copies the strings behind the reference parameters, which a queued event
  // needs.
  Send([=](AnalyticsService& s) { s.AdEvent(action, type, network, placement); });
}

void AnalyticsManager::TrackAdImpression(const std::string& network, AdFormat format, const AdRevenue& revenue) {
  Send([=](AnalyticsService& s) { s.AdImpression(network, format, revenue); });
}
