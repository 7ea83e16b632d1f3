#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

using namespace eng;

namespace {

// A monospace stand-in for the font: Latin characters px/2 wide, CJK ones px wide.
float Measure(std::string_view s, int px) {
  float w = 0.f;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      w += px * 0.5f;
      ++i;
    } else {
      w += px;
      i += (c >> 4) == 14 ? 3 : (c >> 5) == 6 ? 2 : 4;
    }
  }
  return w;
}
float LineSkip(int px) { return px * 1.25f; }

using Lines = std::vector<std::string>;

TEST(RenderTextLayoutTest, WrapsAtSpacesAndBetweenChineseCharacters) {
  struct Case {
    const char* text;
    float width;
    Lines lines;
  };
  const Case cases[] = {
      {"hello world", 60, {"hello", "world"}},  // 10 px a letter
      {"hello world", 200, {"hello world"}},
      {"这是一个测试", 60, {"这是一", "个测试"}},          // 20 px a character
      {"你好，世界", 40, {"你好，", "世界"}},              // the comma hangs on its line
      {"全都归你了!", 100, {"全都归你了!"}},               // so does a Latin mark after Chinese
      {"升级（免费）", 60, {"升级", "（免费）"}},          // the opening bracket moves down
      {"价格 1,234.5K 元", 140, {"价格 1,234.5K", "元"}},  // a number stays whole
      {"12345678", 50, {"12345", "678"}},                  // only a word wider than the line breaks
      {"第一行\n第二行", 200, {"第一行", "第二行"}},
      {"Lv 12 升级到 Lv 13", 120, {"Lv 12 升级到", "Lv 13"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextLayout::Wrap(c.text, c.width, 20, Measure), c.lines);
  }
  EXPECT_EQ(TextLayout::Wrap("no wrap at all here", -1.f, 20, Measure), (Lines{"no wrap at all here"}));
}

TEST(RenderTextLayoutTest, BestFitShrinksUntilTheTextFitsAndTruncateDropsLines) {
  TextLayoutParams p;
  p.width = 50;
  p.height = 30;
  p.fontPx = 20;
  p.wrap = false;
  p.bestFit = true;
  p.minPx = 6;
  // Ten digits at px/2 each fit 50 pixels at 10 px.
  TextLayoutResult r = TextLayout::Layout("1234567890", p, Measure, LineSkip);
  EXPECT_EQ(r.fontPx, 10);
  EXPECT_EQ(r.lines, (Lines{"1234567890"}));
  // Short text keeps its size.
  EXPECT_EQ(TextLayout::Layout("12", p, Measure, LineSkip).fontPx, 20);
  // Nothing fits: the minimum size.
  EXPECT_EQ(TextLayout::Layout("a very long label that cannot fit", p, Measure, LineSkip).fontPx, 6);
  // Wrapping allowed: a larger size that would break the number over two lines (7 characters in
  // 36 px: 12 px breaks it after 6, and two lines of 15 px fit the height) loses to one line.
  p.wrap = true;
  p.width = 36;
  r = TextLayout::Layout("999.9aa", p, Measure, LineSkip);
  EXPECT_EQ(r.lines, (Lines{"999.9aa"}));
  EXPECT_EQ(r.fontPx, 10);
  EXPECT_FALSE(r.brokeWord);
  // Words broken only where even the minimum size cannot hold them whole.
  p.minPx = 12;
  r = TextLayout::Layout("999.9aa", p, Measure, LineSkip);
  EXPECT_EQ(r.fontPx, 12);
  EXPECT_TRUE(r.brokeWord);
  p.minPx = 6;
  p.wrap = false;
  p.width = 50;

  // Without best fit, lines below the box are dropped; the first always shows.
  p.bestFit = false;
  p.wrap = true;
  p.width = 60;
  p.height = 55;  // two lines of 25
  r = TextLayout::Layout("这是一个很长的测试", p, Measure, LineSkip);
  EXPECT_EQ(r.lines, (Lines{"这是一", "个很长"}));
  p.height = 5;
  EXPECT_EQ(TextLayout::Layout("这是一个很长的测试", p, Measure, LineSkip).lines, (Lines{"这是一"}));
  p.truncate = false;
  EXPECT_EQ(TextLayout::Layout("这是一个很长的测试", p, Measure, LineSkip).lines.size(), 3u);
}

}  // namespace
