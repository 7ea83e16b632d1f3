// Every window template the game ships opens over the real start-up, lives a few frames, draws
// off-screen and closes again, with no Error line on the way (the fixture fails on one). A new
// template is picked up by its file: windows that need data to open say how in the table below.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MainScreenFixture.h"
#include "battle/RoadMgr.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipMgr.h"
#include "ui/WindowMgr.h"
#include "ui/screens/FlyRewardWindow.h"
#include "ui/screens/GoldItemWindow.h"
#include "ui/screens/NewFloorWindow.h"
#include "ui/screens/OfflineWindow.h"
#include "ui/screens/ResetFloorWindow.h"
#include "ui/screens/TipGiftWindow.h"
#include "ui/screens/TipGuideWindow.h"
#include "ui/screens/TipNewsWindow.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ShippedWindows() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(FG_ASSET_DIR) / "ui")) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("Win_", 0) == 0 && entry.path().extension() == ".json")
      names.push_back(file.substr(4, file.size() - 4 - 5));
  }
  std::sort(names.begin(), names.end());
  return names;
}

class EveryWindowTest : public fgtest::MainScreenTest {
 protected:
  // How a window that needs data is opened the way the game opens it; the rest open by name.
  std::map<std::string, std::function<void()>> Openers() {
    TipMgr* tips = TipMgr::Instance();
    return {
        {"NewFloorWindow", [] { NewFloorWindow::OpenThis(1); }},
        {"OfflineWindow", [] { OfflineWindow::Instance()->OpenWindow(600); }},
        {"FlyRewardWindow", [] { FlyRewardWindow::OpenWindow(FlyRewardType::Coin, 1234.0); }},
        {"ResetFloorWindow",
         [] {
           WindowMgr::Instance()->OpenWindow<ResetFloorWindow>();
           ResetFloorWindow::Instance()->SetData(RoadMgr::Instance()->roadMsgSums.at(0).GetControl(0));
         }},
        {"GoldItemWindow",
         [tips] {
           GoldItemWindow::Instance()->OpenWindow(
               std::shared_ptr<TipInfo>(tips->tipGift.GetGiftTip(TipGiftType::GoldProduct)), 0);
         }},
        {"TipGiftWindow",
         [tips] {
           TipGiftWindow::Instance()->OpenWindow(std::shared_ptr<TipInfo>(tips->tipGift.GetGiftTip(TipGiftType::Cash)));
         }},
        {"TipGuideWindow", [tips] { TipGuideWindow::Instance()->OpenWindow(tips->tipGuide.infoList.front()); }},
        {"TipNewsWindow", [tips] { TipNewsWindow::Instance()->OpenWindow(tips->tipNews.infoList.front()); }},
    };
  }
};

TEST_F(EveryWindowTest, EachTemplateOpensDrawsAndClosesWithoutAnError) {
  StartGame(2);
  StartAds();
  StepFrames(2);
  const auto openers = Openers();
  const auto names = ShippedWindows();
  ASSERT_GE(names.size(), 19u) << "the templates under assets/ui";
  eng::OffscreenTarget target(540, 960);
  ASSERT_TRUE(target.ok());
  WindowMgr* windows = WindowMgr::Instance();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const bool openAtStart = windows->IsOpen(name);
    if (!openAtStart) {
      auto it = openers.find(name);
      if (it != openers.end())
        it->second();
      else
        windows->OpenWindow(name);
    }
    StepFrames(30);
    EXPECT_TRUE(windows->IsOpen(name));
    target.Render(*scene);
    if (openAtStart) continue;  // the main screen and the money bar stay for the rest
    windows->CloseWindow(name);
    StepFrames(30);
    EXPECT_FALSE(windows->IsOpen(name));
  }
}

}  // namespace
