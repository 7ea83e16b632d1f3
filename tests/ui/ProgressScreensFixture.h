#pragma once
// The game as it starts, for the shop, progress and reward windows: the real start-up component
// on the shipped content (tables, window templates, atlas), a UI root with its four layers, the
// ads facade over the scripted ad SDK (the test decides when an ad is ready and whether it is
// watched), the building's income pinned, and a journal of the coins the windows ask to fly.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Box.h"
#include "base/Send.h"
#include "base/Singleton.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Launch.h"
#include "progression/CurrencyMgr.h"
#include "progression/CurrencyType.h"
#include "progression/RewardIncome.h"
#include "sdk/AdManager.h"
#include "sdk/AnalyticsManager.h"
#include "sdk/SDKBundle.h"
#include "sdk/SDKBundleSettings.h"
#include "sdk/SDKServices.h"
#include "sdk/sim/ScriptedAdSdk.h"
#include "support/Fixture.h"
#include "support/SdkSupport.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace fgtest {

// One ShowFlyCoin request: currency, start position and coin count.
struct FlyCoin {
  CurrencyType type;
  eng::Vec3 from;
  int count;
};

class ProgressScreensTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    StartSdk();
    RewardIncome::PinForTests(income);
    UIRootTwoD::Create();
  }
  void StartSdk() {
    fgtest::UseTestSdkSettings(15.f);
    sdk = std::make_shared<ScriptedAdSdk>();
    SDKServices::Instance()->SetAdSdk(sdk);
    AnalyticsManager::InstantiateAnalytics();
  }
  void TearDown() override {
    // Every widget a window looks up is in its template.
    EXPECT_FALSE(log->ContainsPart("Widget missing"));
    EXPECT_FALSE(log->ContainsPart("Sprite is null"));
    RewardIncome::PinForTests(std::nullopt);
    scene.reset();
    WorldTest::TearDown();
  }

  // Tables loaded, the world started, the main state entered; ads initialised and loaded.
  void StartGame() {
    scene->CreateNode("Launch")->AddComponent<Launch>();
    StepFrames(1, 0.f);
    AdManager::Instance()->Init();
    sdk->CompleteInit();
    StepFrames(1, 1.f / 64.f);
    rewarded = sdk->Unit(AdFormat::Rewarded);
    inter = sdk->Unit(AdFormat::Interstitial);
    Send::RegisterMsg(SendType::ShowFlyCoin, BroadcastCallBack(this, &ProgressScreensTest::OnFlyCoin));
  }

  // Ends the process and starts it again on the same store (the UTC clock keeps going).
  void Restart() {
    scene.reset();
    SingletonRegistry::ResetAllForTests();
    scene = std::make_unique<eng::Scene>();
    eng::Scene::SetCurrent(scene.get());
    StartSdk();
    UIRootTwoD::Create();
    StartGame();
  }

  // The income every reward scales with, per second.
  void SetIncome(double perSecond) {
    income = perSecond;
    RewardIncome::PinForTests(income);
  }

  // A rewarded ad is loaded and waiting (or not).
  void AdReady(bool ready) {
    ASSERT_NE(rewarded, nullptr);
    if (ready && !rewarded->IsLoaded()) rewarded->SucceedLoad();
    if (!ready && rewarded->IsLoaded()) rewarded->FailLoad("No fill");
  }
  // The ad on screen is watched to the end (or closed early); its action runs 0.1 s later.
  void FinishAd(bool watched) {
    ASSERT_NE(rewarded, nullptr);
    ASSERT_TRUE(rewarded->visible) << "no rewarded ad is showing";
    rewarded->Open();
    if (watched) rewarded->EarnReward();
    rewarded->Close();
    StepSeconds(0.25f);
  }

  // Opens a window through the manager and lets its open animation finish.
  void Open(const std::string& window) {
    WindowMgr::Instance()->OpenWindow(window);
    StepSeconds(0.3f);
  }
  bool IsOpen(const std::string& window) { return WindowMgr::Instance()->IsOpen(window); }

  // Widgets of an open window, by path below its node.
  eng::Node* At(const std::string& path) {
    eng::Node* n = scene->FindPath(path);
    EXPECT_NE(n, nullptr) << path;
    return n;
  }
  std::string TextAt(const std::string& path) {
    eng::Node* n = At(path);
    auto* t = n ? n->GetComponent<eng::Text>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->text() : std::string("<none>");
  }
  bool Shown(const std::string& path) {
    eng::Node* n = At(path);
    return n && n->activeInHierarchy();
  }
  // A tap on a button: nothing when it is hidden or its window is closed.
  void Tap(const std::string& path) {
    eng::Node* n = At(path);
    auto* b = n ? n->GetComponent<eng::Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    b->Click();
  }

  double Money() { return CurrencyMgr::Instance()->Money(); }
  double Diamond() { return CurrencyMgr::Instance()->Diamond(); }
  std::vector<FlyCoin> TakeCoins() { return std::exchange(coins, {}); }

  void OnFlyCoin(const Objs& objs) {
    ASSERT_EQ(objs.size(), 3u);
    coins.push_back({objs[0].As<CurrencyType>(), objs[1].As<eng::Vec3>(), objs[2].As<int32_t>()});
  }

  double income = 10.0;
  std::shared_ptr<ScriptedAdSdk> sdk;
  ScriptedAdUnit* rewarded = nullptr;
  ScriptedAdUnit* inter = nullptr;
  std::vector<FlyCoin> coins;
};

}  // namespace fgtest
