#pragma once
// A fresh bundle for each test: empty preference store, settings with ads on and fixed unit ids,
// the local analytics service in the scene (its events are read back from the event log), and
// a social SDK the test drives by hand.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/prefs/Prefs.h"
#include "sdk/AnalyticsManager.h"
#include "sdk/QelLog.h"
#include "sdk/SDKBundle.h"
#include "sdk/SDKServices.h"
#include "sdk/SocialMgr.h"
#include "sdk/SocialSdk.h"
#include "sdk/sim/EventLog.h"
#include "support/Fixture.h"
#include "support/SdkSupport.h"

class FakeSocial : public SocialSdk {
 public:
  void Init(std::function<void()> onInit, std::function<void(bool)>) override {
    ++initCalls;
    onInit_ = std::move(onInit);
  }
  bool IsInitialized() const override { return ready; }
  void ActivateApp() override { calls.push_back("activate"); }
  void LogAppEvent(const std::string& name, std::optional<double>, const EventParams* params) override {
    calls.push_back(params ? name + " " + EventFieldsJson(*params) : name);
  }
  // The SDK reports its initialisation back.
  void Complete(bool success) {
    ready = success;
    if (auto fn = std::move(onInit_)) fn();
  }

  bool ready = false;
  int initCalls = 0;
  std::vector<std::string> calls;

 private:
  std::function<void()> onInit_;
};

class SdkTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Prefs::SetStore(nullptr);
    QelLog::Initialize(QelLogLevel::DEBUG);
    fgtest::UseTestSdkSettings(15.f);
    social = std::make_shared<FakeSocial>();
    SDKServices::Instance()->SetSocialSdk(social);
    AnalyticsManager::InstantiateAnalytics();
    SDKServices::Instance()->Events().TakeNew();  // the service's own start
  }

  // Names of the analytics design events logged since the previous read (other events dropped).
  std::vector<std::string> TakeDesign() {
    std::vector<std::string> out;
    for (auto& r : SDKServices::Instance()->Events().TakeNew())
      if (r.service == "analytics" && r.kind == "design") out.push_back(r.name);
    return out;
  }

  std::vector<EventRecord> TakeEvents() { return SDKServices::Instance()->Events().TakeNew(); }

  // Seconds of the game's UTC clock since the test began.
  static double SecondsOf(const EventRecord& r) { return (r.timeMs - kStartSeconds * 1000) / 1000.0; }

  std::shared_ptr<FakeSocial> social;
};
