#pragma once
// A scripted ad SDK for tests: it records what the adapter asks for and reports only what the
// test tells it to, at once (the test is the main thread).
#include <memory>
#include <string>
#include <vector>

#include "sdk/AdSdk.h"

class ScriptedAdUnit : public AdUnit {
 public:
  ScriptedAdUnit(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}

  AdFormat format() const override { return format_; }
  void Load() override;
  bool IsLoaded() const override { return loaded; }
  // Consumes the loaded ad and waits for the script; the banner just becomes visible.
  void Show() override;
  void Hide() override { visible = false; }

  // The script.
  void SucceedLoad();
  void FailLoad(const std::string& message, int code = 3);
  void Open();
  void FailShow(const std::string& message, int code = 1);
  void EarnReward();
  void Close();
  void Paid(int64_t valueMicros);

  const std::string& unitId() const { return unitId_; }
  int loadRequests = 0;
  int showRequests = 0;
  std::vector<double> loadRequestTimes;  // eng::Time::time() of each request
  bool loaded = false;
  bool visible = false;  // shown and not closed (banner: on screen)

 private:
  AdFormat format_;
  std::string unitId_;
};

class ScriptedAdSdk : public AdSdk {
 public:
  std::string NetworkName() const override { return "ScriptedNetwork"; }
  std::string TestUnitId(AdFormat format) const override {
    return std::string("scripted-test/") + AdFormatName(format);
  }
  void Initialize(std::function<void()> onComplete) override;
  std::shared_ptr<AdUnit> CreateAd(AdFormat format, const std::string& unitId) override;

  // Reports the initialisation as complete.
  void CompleteInit();
  bool initRequested() const { return initRequested_; }
  // The last ad object made for the format, nullptr if none.
  ScriptedAdUnit* Unit(AdFormat format) const;
  int createdCount() const { return static_cast<int>(units_.size()); }

 private:
  bool initRequested_ = false;
  std::function<void()> onInit_;
  std::vector<std::weak_ptr<ScriptedAdUnit>> units_;
};
