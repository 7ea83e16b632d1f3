#pragma once
// The bundle's start component, on a top-level object of the start scene. When it is created it
// loads the settings, adds the bundle's routine host and play-time counter, and starts logging,
// analytics and (when switched on) the ad service. It also keeps the optional frame-rate label.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/QelLog.h"

struct SDKBundleSettings;

// The look of the frame-rate label.
struct QelLabelStyle {
  int fontSize = 0;
};

class QelSDKBundleBehaviour : public eng::ComponentT<QelSDKBundleBehaviour> {
 public:
  static constexpr const char* TAG = "QelSDKBundle";

  // The one live start component (nullptr before the first start).
  static QelSDKBundleBehaviour* Instance() { return _instance.get(); }

  std::shared_ptr<const SDKBundleSettings> _Settings;
  // Authored per scene (prefab field "QelLogLevel").
  QelLogLevel qelLogLevel = QelLogLevel::DEBUG;
  float fps = 0.f;
  std::string fpsText;
  float curTime = 0.f;
  float lastUpdate = 0.f;
  QelLabelStyle gUIStyle;

  // The frame-rate label: shown while settings exist and enableFPS is on, at x 40, y 0, 100 x 20.
  bool ShowsFpsLabel() const;
  struct Rect {
    float x, y, width, height;
  };
  static constexpr Rect kFpsLabelRect{40.f, 0.f, 100.f, 20.f};
  // "FPS: " + the value with one decimal ("0.0").
  static std::string FormatFps(float value);

  void LoadFields(const eng::Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;
  // A resume reports an app activation to the social SDK again.
  void OnApplicationPause(bool pauseStatus) override;

 private:
  static inline eng::Weak<QelSDKBundleBehaviour> _instance{};
};
