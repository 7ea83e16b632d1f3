// Every window template the game ships opens over the real start-up, lives a few frames, draws
// off-screen and closes again, with no Error line on the way (the fixture fails on one). A new
// template is picked up by its file: windows that need data to open say how in the table below.
// GCC 12 reports libstdc++'s <regex> as maybe uninitialised when it is built with the sanitizers
// (a false report inside std::function); the warning stays on for the game's own code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <regex>

#include "MainScreenFixture.h"
#include "ShippedWindows.h"
#include "base/Lang.h"
#include "battle/RoadMgr.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "engine/ui/Text.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipMgr.h"
#include "ui/WindowMgr.h"
#include "ui/screens/FlyRewardWindow.h"
#include "ui/screens/GoldItemWindow.h"
#include "ui/screens/NewFloorWindow.h"
#include "ui/screens/OfflineWindow.h"
#include "ui/screens/ResetFloorWindow.h"
#include "ui/screens/RewardCardWindow.h"
#include "ui/screens/SettingsWindow.h"
#include "ui/screens/TipGiftWindow.h"
#include "ui/screens/TipGuideWindow.h"
#include "ui/screens/TipNewsWindow.h"

namespace {

using fgtest::ShippedWindows;

class EveryWindowTest : public fgtest::MainScreenTest {
 protected:
  // Every shipped window in turn: opened as the game opens it, `look` run while it is on screen,
  // closed again (the main screen and the money bar, open from the start, stay).
  void WalkEveryWindow(const std::function<void(const std::string& name)>& look) {
    const auto openers = Openers();
    WindowMgr* windows = WindowMgr::Instance();
    for (const std::string& name : ShippedWindows()) {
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
      look(name);
      if (openAtStart) continue;
      windows->CloseWindow(name);
      StepFrames(30);
      EXPECT_FALSE(windows->IsOpen(name));
    }
  }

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
        {"RewardCardWindow",
         [] {
           RewardCardWindow::Show(
               {Lang::Get("spin.cardTitle"), "diamond", "12", Lang::Get("spin.toDiamonds"), 0.f, nullptr, true});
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
  ASSERT_GE(ShippedWindows().size(), 19u) << "the templates under assets/ui";
  eng::OffscreenTarget target(540, 960);
  ASSERT_TRUE(target.ok());
  WalkEveryWindow([&](const std::string& name) {
    EXPECT_TRUE(WindowMgr::Instance()->IsOpen(name));
    target.Render(*scene);
  });
}

// The texts on screen that belong to the other language. English shows no Chinese character at
// all (but the name of Chinese on its button). Chinese shows no Latin word beyond the original
// wording's own (MAX, Lv, x2, GO, OK ...), numbers with their suffixes and key names.
std::vector<std::string> Foreign(eng::Scene& scene, Language language) {
  static const std::regex kHan("[\xE4-\xE9][\x80-\xBF][\x80-\xBF]|\xEF\xBC[\x80-\xBF]|\xE3\x80[\x80-\xBF]");
  static const std::regex kAllowed(
      "\\b(MAX|Lv|LV|GO|OK|level|Stage|Profit|Free Cash|Boost|hour|day|English|Esc|F3|F11|U|S|M|T|C|CEO)\\b");
  static const std::regex kNumber("[xX]?[0-9][0-9.,]*(e[0-9]+)?[A-Za-z]{0,2}");
  static const std::regex kLatin("[A-Za-z]");
  std::vector<std::string> found;
  for (eng::Text* t : scene.FindComponents<eng::Text>(false)) {
    if (!t->node()->activeInHierarchy() || t->text().empty()) continue;
    const std::string& s = t->text();
    bool foreign = false;
    if (language == Language::English) {
      foreign = std::regex_search(s, kHan) && s != Lang::Get("settings.lang.zh");
    } else {
      std::string rest = std::regex_replace(std::regex_replace(s, kAllowed, " "), kNumber, " ");
      foreign = std::regex_search(rest, kLatin);
    }
    if (foreign) found.push_back(t->node()->Path() + ": " + s);
  }
  return found;
}

// A game started in one language, every window opened in turn; or every window opened once, then
// the language switched as the settings window does, and every window opened again.
struct WalkCase {
  Language start;
  Language shown;
};

class LanguageWalkTest : public EveryWindowTest, public ::testing::WithParamInterface<WalkCase> {};

std::string WalkName(const ::testing::TestParamInfo<WalkCase>& info) {
  std::string start = Lang::Code(info.param.start);
  std::string shown = Lang::Code(info.param.shown);
  return start == shown ? start : start + "_then_" + shown;
}

TEST_P(LanguageWalkTest, EveryWindowShowsOnlyTheChosenLanguage) {
  const WalkCase c = GetParam();
  Lang::Set(c.start);
  StartGame(2);
  StartAds();
  StepFrames(2);
  if (c.start != c.shown) {
    WalkEveryWindow([](const std::string&) {});
    Lang::Set(c.shown);
    SettingsWindow::RefreshScreens();
    StepFrames(2);
  }
  WalkEveryWindow([&](const std::string&) {
    for (const std::string& text : Foreign(*scene, c.shown)) ADD_FAILURE() << text;
  });
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageWalkTest,
                         ::testing::Values(WalkCase{Language::English, Language::English},
                                           WalkCase{Language::Chinese, Language::Chinese},
                                           WalkCase{Language::English, Language::Chinese},
                                           WalkCase{Language::Chinese, Language::English}),
                         WalkName);

}  // namespace
