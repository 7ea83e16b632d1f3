// Every label of every window fits its box at the longest numbers the game can show: each line
// no wider than its box, no line cut off below it, and a number never broken over two lines.
// Laid out with the game's own font and line breaking.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "ProgressScreensFixture.h"
#include "base/AcNumMgr.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UiLayout.h"
#include "progression/CurrencyMgr.h"
#include "ui/BaseWindow.h"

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
    }
    return out;
  }
};

TEST_F(TextFitLayoutTest, EveryWindowsLabelsFitAtTheLongestNumbers) {
  if (!eng::FontLibrary::Instance().Available()) GTEST_SKIP() << "no font to measure with";
  const double longest = LongestNumber();
  ASSERT_GE(AcNumMgr::ACNum(longest, false, 3).size(), 5u) << AcNumMgr::ACNum(longest, false, 3);
  SetIncome(longest / 300.0);
  StartGame();
  CurrencyMgr::Instance()->SetMoney(longest);
  CurrencyMgr::Instance()->SetDiamond(longest);
  CurrencyMgr::Instance()->SetTempMoney(longest);
  // The check itself: the balance without its shrink-to-fit, in a box too narrow, is caught.
  {
    eng::Node* top = WindowMgr::Instance()->GetWindow("TopDataWindow")->node();
    StepFrames(1);
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    auto* money = top->Find("Root/up/BG/Coin/Text")->GetComponent<eng::Text>();
    const bool fit = money->bestFit;
    const int size = money->fontSize;
    money->bestFit = false;
    money->fontSize = 80;
    EXPECT_FALSE(Overflows(top).empty());
    money->bestFit = fit;
    money->fontSize = size;
  }
  for (const char* name : {"MainWindow", "TopDataWindow", "UpgradeWindow", "ShopWindow", "MissionWindow",
                           "AchievementWindow", "CEOWindow", "SpinWindow"}) {
    SCOPED_TRACE(name);
    Open(name);
    StepFrames(2);
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    BaseWindow* w = WindowMgr::Instance()->GetWindow(name);
    ASSERT_NE(w, nullptr);
    for (const std::string& problem : Overflows(w->node())) ADD_FAILURE() << problem;
    if (std::string(name) != "MainWindow" && std::string(name) != "TopDataWindow")
      WindowMgr::Instance()->CloseWindow(name);
    StepSeconds(0.3f);
  }
}

}  // namespace
