// Every label of every window fits its box at the longest numbers the game can show, in both
// languages: each line no wider than its box, no line cut off below it, a number never broken
// over two lines and no line begun by a closing mark (laid out with the game's own font and line
// breaking). And no button of a window
// lies over another of the same window or runs off the screen. FG_SHOT_DIR=<folder> also writes
// a picture of every window as it was checked.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ProgressScreensFixture.h"
#include "ShippedWindows.h"
#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "base/LocalSave.h"
#include "base/PlayStats.h"
#include "battle/Afford.h"
#include "battle/RoadControl.h"
#include "battle/RoadLockUI.h"
#include "battle/RoadMgr.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiLayout.h"
#include "progression/CEOInfo.h"
#include "progression/CEOMgr.h"
#include "progression/CurrencyMgr.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipMgr.h"
#include "support/Shots.h"
#include "ui/BaseWindow.h"
#include "ui/screens/CEOView.h"
#include "ui/screens/FlyRewardWindow.h"
#include "ui/screens/GoldItemWindow.h"
#include "ui/screens/NewFloorWindow.h"
#include "ui/screens/OfflineWindow.h"
#include "ui/screens/ResetFloorWindow.h"
#include "ui/screens/RewardCardWindow.h"
#include "ui/screens/TipGiftWindow.h"
#include "ui/screens/TipGuideWindow.h"
#include "ui/screens/TipNewsWindow.h"

namespace {

class TextFitLayoutTest : public fgtest::ProgressScreensTest {
 protected:
  // The balance whose unit-suffix text is the longest the game writes.
  static double LongestNumber() {
    double best = 0.0;
    size_t bestLen = 0;
    for (int e = 0; e < 300; ++e)
      for (double m : {9.99, 99.99, 999.99}) {
        double v = m * std::pow(10.0, e);
        size_t len = AcNumMgr::ACNum(v, false, 3).size();
        if (len > bestLen) bestLen = len, best = v;
      }
    return best;
  }
  static char32_t FirstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    const auto c = static_cast<unsigned char>(s[0]);
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len && k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
  }
  static bool IsNumber(const std::string& s) {
    return !s.empty() && s.find(' ') == std::string::npos && std::isdigit(static_cast<unsigned char>(s[0]));
  }
  // Problems of every shown label under the window, in plain words.
  static std::vector<std::string> Overflows(eng::Node* window) {
    std::vector<std::string> out;
    eng::FontLibrary& font = eng::FontLibrary::Instance();
    for (eng::Text* t : window->GetComponentsInChildren<eng::Text>()) {
      if (!t->node()->activeInHierarchy() || t->text().empty()) continue;
      eng::Rect box = eng::UiLayout::LocalRect(t->node());
      eng::TextLayoutParams p;
      p.width = box.width;
      p.height = box.height;
      p.fontPx = t->fontSize;
      p.wrap = t->horizontalOverflow == eng::HorizontalWrapMode::Wrap;
      p.truncate = false;  // to see what would be cut off
      p.bestFit = t->bestFit;
      p.minPx = t->minSize;
      p.maxPx = t->maxSize;
      p.lineSpacing = t->lineSpacing;
      const bool bold = t->bold;
      eng::TextLayoutResult r = eng::TextLayout::Layout(
          t->text(), p,
          [&](std::string_view line, int px) { return static_cast<float>(font.LineWidth(line, px, bold)); },
          [&](int px) { return static_cast<float>(font.LineSkip(px)); });
      const std::string where = t->node()->Path() + " \"" + t->text() + "\"";
      for (float w : r.widths)
        if (w > box.width + 1.f) out.push_back(where + ": a line is wider than its box");
      if (t->verticalOverflow == eng::VerticalWrapMode::Truncate && r.lines.size() > 1 &&
          r.BlockHeight() > box.height + 1.f)
        out.push_back(where + ": lines cut off below its box");
      if (IsNumber(t->text()) && r.lines.size() > 1) out.push_back(where + ": a number broken over lines");
      for (size_t i = 1; i < r.lines.size(); ++i)
        if (eng::TextLayout::NoLineStart(FirstCodePoint(r.lines[i])))
          out.push_back(where + ": a line begins with a closing mark");
    }
    return out;
  }
  // Problems of the shown buttons under the window: one over another, or one off the screen. What
  // a list's viewport clips away is not on screen; a backdrop that takes a tap anywhere on the
  // screen lies under everything on purpose.
  static std::vector<std::string> ButtonProblems(eng::Node* window) {
    const eng::Rect screen(0.f, 0.f, 540.f, 960.f);
    std::vector<std::pair<std::string, eng::Rect>> shown;
    for (eng::Button* b : window->GetComponentsInChildren<eng::Button>()) {
      eng::Rect r;
      if (!eng::UiLayout::ScreenRect(b->node(), r)) continue;
      for (const eng::Node* p = b->node()->parent(); p; p = p->parent()) {
        eng::Rect clip;
        if (p->GetComponent<eng::RectMask>() && eng::UiLayout::ScreenRect(p, clip)) r = r.Intersect(clip);
      }
      if (r.width < 1.f || r.height < 1.f) continue;
      if (r.Intersect(screen) == screen) continue;
      shown.push_back({b->node()->Path(), r});
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < shown.size(); ++i) {
      const auto& [path, r] = shown[i];
      eng::Rect in = r.Intersect(screen);
      if (std::fabs(in.width - r.width) > 0.5f || std::fabs(in.height - r.height) > 0.5f)
        out.push_back(path + ": runs off the screen");
      for (size_t j = i + 1; j < shown.size(); ++j) {
        // A button inside another takes the taps on itself.
        const std::string& other = shown[j].first;
        if (other.rfind(path + "/", 0) == 0 || path.rfind(other + "/", 0) == 0) continue;
        eng::Rect o = r.Intersect(shown[j].second);
        if (o.width > 0.5f && o.height > 0.5f) out.push_back(path + " lies over " + shown[j].first);
      }
    }
    return out;
  }
};

// The check itself: the balance without its shrink-to-fit, in a box too narrow, is caught; two
// buttons moved onto each other and one moved off the screen are caught.
TEST_F(TextFitLayoutTest, TheChecksCatchAnOverflowAnOverlapAndAButtonOffTheScreen) {
  if (!eng::FontLibrary::Instance().Available()) GTEST_SKIP() << "no font to measure with";
  StartGame();
  const double longest = LongestNumber();
  CurrencyMgr::Instance()->SetMoney(longest);
  StepFrames(1);
  eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  eng::Node* top = WindowMgr::Instance()->GetWindow("TopDataWindow")->node();
  auto* money = top->Find("Root/up/BG/Coin/Text")->GetComponent<eng::Text>();
  money->bestFit = false;
  money->fontSize = 80;
  EXPECT_FALSE(Overflows(top).empty());
  EXPECT_TRUE(ButtonProblems(top).empty());
  auto* add = top->Find("Root/up/BG/Coin/BtnAdd")->GetComponent<eng::RectTransform>();
  const eng::Vec2 at = add->anchoredPosition();
  add->SetAnchoredPosition(eng::Vec2(at.x, at.y + 400.f));
  eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  EXPECT_FALSE(ButtonProblems(top).empty()) << "off the screen";
  eng::Vec2 other;
  eng::Node* diamondAdd = top->Find("Root/up/BG/Diamond/BtnAdd");
  ASSERT_NE(diamondAdd, nullptr);
  ASSERT_TRUE(eng::UiLayout::ScreenCenter(diamondAdd, other));
  eng::Vec2 mine;
  add->SetAnchoredPosition(at);
  eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  ASSERT_TRUE(eng::UiLayout::ScreenCenter(add->node(), mine));
  add->SetAnchoredPosition(eng::Vec2(at.x + (other.x - mine.x) - 10.f, at.y));
  eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  auto problems = ButtonProblems(top);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(" lies over "), std::string::npos) << problems[0];
}

// Every window the game ships, opened as the game opens it with the longest numbers it can show
// there; windows that show a list of texts are opened once for each.
class TextFitEveryWindowTest : public TextFitLayoutTest, public ::testing::WithParamInterface<Language> {
 protected:
  // FG_SHOT_DIR=<folder> also writes a picture of each window as it was checked.
  void SaveShot(const std::string& name) {
    fgtest::SaveShot(*scene, name + "_" + Lang::Code(GetParam()) + "_" + std::to_string(++shots_) + ".png");
  }
  int shots_ = 0;
  struct Opening {
    std::string window;
    std::string what;
    std::function<void()> open;
  };
  std::vector<Opening> Openings(double longest) {
    TipMgr* tips = TipMgr::Instance();
    std::vector<Opening> out = {
        {"NewFloorWindow", "floor 10", [] { NewFloorWindow::OpenThis(9); }},
        {"OfflineWindow", "",
         [this, longest] {
           SetIncome(longest / 300.0);
           OfflineWindow::Instance()->OpenWindow(300);
         }},
        {"FlyRewardWindow", "coins", [longest] { FlyRewardWindow::OpenWindow(FlyRewardType::Coin, longest); }},
        {"ResetFloorWindow", "floor 10 before its last reset",
         [] {
           WindowMgr::Instance()->OpenWindow<ResetFloorWindow>();
           ResetFloorWindow::Instance()->SetData(RoadMgr::Instance()->Current()->GetControl(9));
         }},
        {"GoldItemWindow", "",
         [this, tips, longest] {
           // The chest pays 10 to 29 times three seconds of income.
           SetIncome(longest / (29.0 * 3.0));
           GoldItemWindow::Instance()->OpenWindow(
               std::shared_ptr<TipInfo>(tips->tipGift.GetGiftTip(TipGiftType::GoldProduct)), 9);
         }},
        {"TipGiftWindow", "",
         [this, tips, longest] {
           // The gift pays 10 to 29 times three tenths of a second of income.
           SetIncome(longest / (29.0 * 0.3));
           TipGiftWindow::Instance()->OpenWindow(std::shared_ptr<TipInfo>(tips->tipGift.GetGiftTip(TipGiftType::Cash)));
         }},
        {"RewardCardWindow", "a wheel prize",
         [longest] {
           RewardCardWindow::Show({Lang::Get("spin.cardTitle"), "coin", AcNumMgr::ACNum(longest, false, 3),
                                   Lang::Get("spin.toCash"), 0.f, nullptr});
         }},
    };
    // The CEO with the longest name at the highest level a hire reaches.
    const CEOInfo* ceo = nullptr;
    for (const auto& info : CEOMgr::Instance()->infoList)
      if (info && (!ceo || info->GetName().size() > ceo->GetName().size())) ceo = info.get();
    if (ceo)
      out.push_back({"RewardCardWindow", "a CEO promoted", [ceo] {
                       RewardCardWindow::Show({Lang::Get("ceo.cardPromoted"), ceo->GetCEOIcon(),
                                               Lang::Format("ceo.promoted", ceo->GetName(), 4),
                                               CEOView::SkillLines(*ceo), 0.f, nullptr});
                     }});
    for (size_t i = 0; i < tips->tipGuide.infoList.size(); ++i)
      out.push_back({"TipGuideWindow", "hint " + std::to_string(i),
                     [tips, i] { TipGuideWindow::Instance()->OpenWindow(tips->tipGuide.infoList[i]); }});
    for (size_t i = 0; i < tips->tipNews.infoList.size(); ++i)
      out.push_back({"TipNewsWindow", "news " + std::to_string(i),
                     [tips, i] { TipNewsWindow::Instance()->OpenWindow(tips->tipNews.infoList[i]); }});
    return out;
  }
};

TEST_P(TextFitEveryWindowTest, EveryWindowsLabelsAndButtonsFitAtTheLongestNumbers) {
  if (!eng::FontLibrary::Instance().Available()) GTEST_SKIP() << "no font to measure with";
  Lang::Set(GetParam());
  // Every floor open; the top one at level 25 before its last reset, the richest floor there is.
  for (int bh = 0; bh < 10; ++bh) LocalSave::SetInt(LocalSave::FloorKey("ROADLV", bh, 1), 25);
  LocalSave::SetInt(LocalSave::FloorKey("RESET", 9, 1), 9);
  LocalSave::SetInt(LocalSave::WorldKey("ROADFLV", 1), 9);
  StartGame();
  // The unit suffixes come with the tables.
  const double longest = LongestNumber();
  ASSERT_GE(AcNumMgr::ACNum(longest, false, 3).size(), 7u) << AcNumMgr::ACNum(longest, false, 3);
  SetIncome(longest / 300.0);
  CurrencyMgr::Instance()->SetMoney(longest);
  CurrencyMgr::Instance()->SetDiamond(longest);
  CurrencyMgr::Instance()->SetTempMoney(longest);
  PlayStats::EarnMoney(longest);
  PlayStats::SpendMoney(longest);
  PlayStats::DiamondChanged(0.0, longest);
  PlayStats::DiamondChanged(longest, 0.0);
  PlayStats::Played(999.0 * 86400.0);
  PlayStats::OfflinePaid(999 * 86400);
  WindowMgr* windows = WindowMgr::Instance();
  auto look = [&](const std::string& name) {
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    BaseWindow* w = windows->GetWindow(name);
    ASSERT_NE(w, nullptr);
    for (const std::string& problem : Overflows(w->node())) ADD_FAILURE() << problem;
    for (const std::string& problem : ButtonProblems(w->node())) ADD_FAILURE() << problem;
    SaveShot(name);
  };
  std::set<std::string> covered;
  for (const Opening& o : Openings(longest)) {
    SCOPED_TRACE(o.window + " " + o.what);
    o.open();
    StepSeconds(3.f);  // opened, and every amount counted up
    ASSERT_TRUE(windows->IsOpen(o.window));
    look(o.window);
    covered.insert(o.window);
    windows->CloseWindow(o.window);
    StepSeconds(0.5f);
  }
  SetIncome(longest / 300.0);
  for (const std::string& name : fgtest::ShippedWindows()) {
    if (covered.count(name)) continue;
    SCOPED_TRACE(name);
    const bool openAtStart = windows->IsOpen(name);
    if (!openAtStart) windows->OpenWindow(name);
    StepSeconds(3.f);
    ASSERT_TRUE(windows->IsOpen(name));
    look(name);
    if (openAtStart) continue;
    windows->CloseWindow(name);
    StepSeconds(0.5f);
  }
}

// The floor panels at the longest texts their labels are given: the highest level, the longest
// price, the most levels a tap buys, the longest wait; the lock panel's prices and countdown; and
// the guided start's line at every step.
TEST_P(TextFitEveryWindowTest, TheFloorPanelsAndTheGuideFitTheirLongestTexts) {
  if (!eng::FontLibrary::Instance().Available()) GTEST_SKIP() << "no font to measure with";
  Lang::Set(GetParam());
  StartGame();
  const std::string price = AcNumMgr::ACNum(LongestNumber(), false, 3);
  std::string wait;
  for (double s : {59.0 * 60.0, 47.0 * 3600.0, 999.0 * 86400.0, 1e15}) {
    std::string w = Lang::Format("afford.in", Afford::WaitText(s));
    if (eng::FontLibrary::Instance().LineWidth(w, 21, true) > eng::FontLibrary::Instance().LineWidth(wait, 21, true))
      wait = w;
  }
  eng::Node* floor = RoadMgr::Instance()->Current()->GetControl(9)->node();
  struct Label {
    const char* path;
    std::string text;
  };
  const Label labels[] = {
      {"UI/productLineUI/level", Lang::Format("level.lv", 25)},
      {"UI/productLineUI/btnUpgrade/Text", price},
      {"UI/productLineUI/btnUpgrade/Count/Text", Lang::Format("buy.count", 24)},
      {"UI/productLineUI/Eta", wait},
      {"LockUI/FactoryUI/Lock/btnUpgrade/Text", price},
      {"LockUI/FactoryUI/TimeLock/BuildingPermit/btnUpgrade/Text", price},
      {"LockUI/FactoryUI/TimeLock/BuildingPermitPending/TextTime", RoadLockUI::CountdownText(59 * 60 + 59)},
      {"LockUI/FactoryUI/Eta", wait},
  };
  for (const Label& l : labels) {
    eng::Node* n = floor->Find(l.path);
    ASSERT_NE(n, nullptr) << l.path;
    n->GetComponent<eng::Text>()->SetText(l.text);
    for (eng::Node* p = n; p != floor; p = p->parent()) p->SetActive(true);
  }
  eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
  for (const char* panel : {"UI/productLineUI", "LockUI/FactoryUI"})
    for (const std::string& problem : Overflows(floor->Find(panel))) ADD_FAILURE() << problem;
  // The guided start's line, every step of it.
  eng::Node* guide = WindowMgr::Instance()->GetWindow("MainWindow")->node()->Find("Root/Guide/Line");
  ASSERT_NE(guide, nullptr);
  for (eng::Node* p = guide; p->parent(); p = p->parent()) p->SetActive(true);
  for (const std::string& line :
       {Lang::Get("start.freeFloor"), Lang::Get("start.collect"), Lang::Get("start.earning"), Lang::Get("start.levelUp"),
        Lang::Format("start.levelUpFor", price), Lang::Format("start.nextGoalNow", 10, price),
        Lang::Format("start.nextGoal", 10, price, wait)}) {
    guide->Find("Text")->GetComponent<eng::Text>()->SetText(line);
    for (const std::string& problem : Overflows(guide)) ADD_FAILURE() << problem;
  }
  SaveShot("Guide");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFitEveryWindowTest, ::testing::Values(Language::English, Language::Chinese),
                         [](const ::testing::TestParamInfo<Language>& p) { return Lang::Code(p.param); });

}  // namespace
