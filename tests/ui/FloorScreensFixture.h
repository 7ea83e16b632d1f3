#pragma once
// The game started for the tests of the upgrade, new-floor and reset windows and of the floor
// panels: the real start-up over the game's content (with the upgrade table written by the test),
// a UI root, and ads on a scripted network that the test loads, shows and pays by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/core/Node.h"
#include "engine/platform/Screen.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "progression/EconomyFixture.h"
#include "sdk/AdManager.h"
#include "sdk/SDKBundle.h"
#include "sdk/SDKBundleSettings.h"
#include "sdk/SDKServices.h"
#include "sdk/sim/ScriptedAdSdk.h"
#include "support/SdkSupport.h"
#include "ui/UIRootTwoD.h"
#include "ui/screens/NewFloorWindow.h"

namespace fgtest {

class FloorScreensTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    eng::Screen::SetSize(540, 960);
    fgtest::UseTestSdkSettings(30.f);
  }

  // The game's first frame (with a UI root), then the ads: initialised, the first ads loaded.
  void StartScreens() {
    StartGame();
    StartAds();
  }
  // The process ends and starts again on the same save (the clock goes on).
  void RestartScreens() {
    Restart();
    StartAds();
  }
  void BeforeStart() override { UIRootTwoD::Create(); }
  void StartAds() {
    sdk = std::make_shared<ScriptedAdSdk>();
    SDKServices::Instance()->SetAdSdk(sdk);
    AdManager::Instance()->Init();
    sdk->CompleteInit();
    StepFrames(1);
    rewarded = sdk->Unit(AdFormat::Rewarded);
    inter = sdk->Unit(AdFormat::Interstitial);
    ASSERT_NE(rewarded, nullptr);
    ASSERT_NE(inter, nullptr);
    rewarded->SucceedLoad();
    inter->SucceedLoad();
  }

  // A floor controller of the building of a world.
  static RoadControl* Floor(int bh, int world = 1) {
    return RoadMgr::Instance()->roadMsgSums.at(world - 1).GetControl(bh);
  }
  // Floors 0..n of the current world bought as the floor code does it, each notice closed again.
  static void UnlockTo(int n) {
    for (int bh = 0; bh <= n; ++bh) {
      RoadControl* r = Floor(bh, RoadMgr::Instance()->level);
      if (r->lockCdt != LockCdt::Lock) continue;
      r->Show();
      NewFloorWindow::CloseThis();
    }
  }

  // The rewarded ad on screen is watched to the end and closed; its reward lands 0.1 s later.
  void WatchRewarded() {
    ASSERT_TRUE(rewarded->visible) << "no rewarded ad on screen";
    rewarded->Open();
    rewarded->EarnReward();
    rewarded->Close();
    StepSeconds(0.2f);
  }

  // Places the UI as a drawn frame would (scroll views measure the placed rectangles).
  void Layout() { eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      StepFrames(1);
      Layout();
    }
  }

  static eng::Node* At(eng::Node* root, const std::string& path) {
    eng::Node* n = root ? root->Find(path) : nullptr;
    EXPECT_NE(n, nullptr) << path;
    return n;
  }
  static std::string TextAt(eng::Node* root, const std::string& path) {
    eng::Node* n = At(root, path);
    eng::Text* t = n ? n->GetComponent<eng::Text>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->text() : std::string("<no text>");
  }
  static bool Shown(eng::Node* root, const std::string& path) {
    eng::Node* n = At(root, path);
    return n && n->activeInHierarchy();
  }
  static void Click(eng::Node* root, const std::string& path) {
    eng::Node* n = At(root, path);
    eng::Button* b = n ? n->GetComponent<eng::Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    b->Click();
  }

  // A picture of the scene at 540 x 960 for looking at, in the build tree's shots folder (not
  // TempDir: that folder holds this test's resource root).
  std::string Screenshot(const std::string& name) {
    eng::OffscreenTarget target(540, 960);
    if (!target.ok()) return "";
    target.Render(*scene);
    std::filesystem::path dir = std::filesystem::path(FG_TEST_TMP) / "shots";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (name + ".png")).string();
    target.SavePng(path);
    return path;
  }

  std::shared_ptr<ScriptedAdSdk> sdk;
  ScriptedAdUnit* rewarded = nullptr;
  ScriptedAdUnit* inter = nullptr;
};

}  // namespace fgtest
