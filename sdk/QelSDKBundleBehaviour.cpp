/*
 * Starts the whole bundle from one root object in the scene and measures the frame rate for an
 * optional label. Awake checks its place, the settings and duplicates before it changes shared
 * state, then starts logging, analytics and ads in that order. After a failed check the rest of
 * the start is skipped.
 */
#include "sdk/QelSDKBundleBehaviour.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/text/NumText.h"
#include "engine/time/Time.h"
#include "sdk/AdManager.h"
#include "sdk/AnalyticsManager.h"
#include "sdk/QelCoDelegator.h"
#include "sdk/QelSDKTime.h"
#include "sdk/SDKBundle.h"
#include "sdk/SDKBundleSettings.h"
#include "sdk/Tracking.h"

void QelSDKBundleBehaviour::LoadFields(const eng::Fields& fields) {
  if (!fields.Has("QelLogLevel")) return;
  std::string text = fields.GetString("QelLogLevel", "");
  // An empty string leads to a second read as an integer, so a level stored as the number 1
  // becomes "1" and parses as WARNING.
  if (text.empty()) text = std::to_string(fields.GetInt("QelLogLevel", static_cast<int64_t>(qelLogLevel)));
  if (auto level = ParseQelLogLevel(text))
    qelLogLevel = *level;
  else
    QelLog::LogE(TAG, "Unknown QelLogLevel \"" + text + "\"; keeping DEBUG");
}

void QelSDKBundleBehaviour::Awake() {
  if (node()->parent() != nullptr) {
    QelLog::LogE(TAG, "QelSDKBundle has to be at the root level of the scene!");
    return;
  }
  _Settings = SDKBundleSettings::Load();
  if (!_Settings) {
    QelLog::LogE(TAG, "Can't find QelSDKBundle Settings file.");
    return;
  }
  if (_instance && _instance.get() != this) {
    // Outside a frame Destroy would free this component inside its own Awake: leave it to the
    // end of the next frame then.
    eng::Scene* scene = node()->scene();
    if (scene && !scene->IsStepping()) {
      SetEnabled(false);
      scene->QueueDestroy(node());
    } else {
      eng::Node::Destroy(node());
    }
    return;
  }
  // Claimed only after every check has passed, so an object that was turned down never counts as
  // the instance.
  _instance.reset(this);
  SDKBundle::SetSDKSettings(_Settings);
  // One routine host per scene: a second would be destroyed by its duplicate check.
  if (!node()->scene()->FindComponent<QelCoDelegator>(true)) AddComponent<QelCoDelegator>();
  if (!GetComponent<QelSDKTime>()) AddComponent<QelSDKTime>();
  // Kept across scene loads: our game runs in one scene.
  gUIStyle.fontSize = 30;

  if (Tracking::TryIsAdvertisingTracking()) Tracking::TryRequestTracking();
  QelLog::Initialize(qelLogLevel);

  // Comes before the ads, so that their events find a running service instead of waiting in the
  // queue.
  AnalyticsManager::Initialize(_Settings, true);
  QelLog::Log(TAG, "Initializing Analytics");

  if (SDKBundle::IsEnableAd()) AdManager::Instance()->Init();
  QelLog::Log(TAG, "Initializing Ad");
}

void QelSDKBundleBehaviour::OnApplicationPause(bool pauseStatus) {
  if (!pauseStatus) AnalyticsManager::OnApplicationResume();
}

// _Settings stays null when Awake stops early, so it is tested before it is read.
bool QelSDKBundleBehaviour::ShowsFpsLabel() const { return _Settings && _Settings->enableFPS; }

std::string QelSDKBundleBehaviour::FormatFps(float value) { return "FPS: " + eng::FormatNumber(value, "0.0"); }

void QelSDKBundleBehaviour::Update() {
  if (!ShowsFpsLabel()) return;
  float now = static_cast<float>(eng::Time::realtimeSinceStartup());
  float elapsed = now - lastUpdate;
  // Uses the latest frame alone, not an average: 0.02 s gives 50. With no time elapsed the old
  // value stays, which avoids a division by zero.
  if (elapsed > 0.f) fps = 1.f / elapsed;
  lastUpdate = now;
  curTime += eng::Time::deltaTime();
  // The text is rebuilt about twice a second, so that the label stays readable.
  if (curTime >= 0.5f) {
    curTime = 0.f;
    fpsText = FormatFps(fps);
  }
}
