// The shared widget and node helpers: the reporting double parse, the texts, the sprites (UI and
// world), and the one-part setters of position, angle, alpha, colour and scale.
#include "base/Util.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/render/SpriteBillboard.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/Fixture.h"

namespace {

// Points the resource root at the test data for the length of a test and puts the old root back
// afterwards, so that the sprite lookups read the small Test atlas there instead of the shipped
// assets.
class UtilTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    oldRoot = eng::Resources::Root();
    eng::Resources::SetRoot(std::string(FG_ASSET_DIR) + "/../tests/data");
    // The cache is emptied once the root has changed, because an atlas kept from the earlier root
    // would otherwise answer for a path under the new one.
    eng::SpriteAtlas::ClearCache();
  }
  void TearDown() override {
    // Emptied again on the way out, so that no test atlas outlives this root and turns up in a
    // later test.
    eng::SpriteAtlas::ClearCache();
    eng::Resources::SetRoot(oldRoot);
    WorldTest::TearDown();
  }
  eng::Text* MakeText() { return scene->CreateNode("label")->AddComponent<eng::Text>(); }
  std::string oldRoot;
};

TEST_F(UtilTest, TryDoubleParseReadsNumbersAndReportsWhatItCannot) {
  ExpectErrors({" Error:"});
  const char* const kFormat = "Input string was not in a correct format.";
  const char* const kRange = "Value was either too large or too small for a Double.";
  // Blanks around a number are accepted but not inside it, and a comma is neither a decimal point
  // nor a separator. 1e999 is well formed but beyond the largest double, about 1.8e308, so it gets
  // the range reason and not the format one.
  const struct {
    const char* text;
    double value;        // read value; 7 (the preset) when the parse fails
    const char* reason;  // nullptr when it succeeds
  } cases[] = {
      {"1.5", 1.5, nullptr}, {" -2E+3 ", -2000, nullptr}, {"1E+15", 1e15, nullptr},
      {".5", 0.5, nullptr},  {"abc", 7, kFormat},         {"", 7, kFormat},
      {"1,5", 7, kFormat},   {"12 3", 7, kFormat},        {"1e999", 7, kRange},
      {"-1e999", 7, kRange},
  };
  for (const auto& c : cases) {
    // Clearing for each row keeps an earlier row's error from satisfying this one, and lets a
    // successful row demand an empty log.
    log->Clear();
    double v = 7;
    EXPECT_EQ(Util::TryDoubleParse(c.text, v), c.reason == nullptr) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    if (c.reason)
      EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, std::string(c.text) + " Error:" + c.reason)) << c.text;
    else
      EXPECT_TRUE(log->Lines().empty()) << c.text;
  }
}

TEST_F(UtilTest, TextsPlainFormattedNumbersAndDates) {
  eng::Text* t = MakeText();
  Util::SetText(t, std::string("plain"));
  EXPECT_EQ(t->text(), "plain");
  Util::SetText(t, "{0} of {1}", 3, "ten");
  EXPECT_EQ(t->text(), "3 of ten");
  // The float must be printed as a float: widened to double, 0.1f would show as 0.10000000149.
  Util::SetText(t, 0.1f);
  EXPECT_EQ(t->text(), "0.1");
  Util::SetText(t, 2.5f);
  EXPECT_EQ(t->text(), "2.5");
  // Only the date is shown, without leading zeros; the time 13:04:05 is dropped.
  Util::SetText(t, eng::CivilTime{2026, 1, 5, 13, 4, 5});
  EXPECT_EQ(t->text(), "2026-1-5");
  // A missing label is ignored, whatever the overload.
  Util::SetText(nullptr, std::string("x"));
  Util::SetText(nullptr, "{0}", 1);
  Util::SetText(nullptr, 1.f);
  Util::SetText(nullptr, eng::CivilTime{});
}

TEST_F(UtilTest, SpritesComeFromTheirAtlasAndAMissingOneIsReportedAndCleared) {
  ExpectErrors({"Load_UISprite: sprite = Atlas/Test/nope", "Sprite is null Test/nope"});
  eng::Node* n = scene->CreateNode("icon");
  auto* rt = n->AddComponent<eng::RectTransform>();
  // A size that differs from the slice sprite's 32 x 16, so that a resize can be told from no
  // change.
  rt->SetSizeDelta(eng::Vec2(100.f, 100.f));
  auto* image = n->AddComponent<eng::Image>();

  Util::SetSprite(image, "dot", "Test");
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(rt->sizeDelta(), eng::Vec2(100.f, 100.f));  // keeps its size
  Util::SetSprite(image, "slice", "Test", true);
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(rt->sizeDelta(), eng::Vec2(32.f, 16.f));  // the sprite's own size

  // Asking for the native size with no sprite found must leave the size alone, here the 32 x 16
  // from the call before.
  Util::SetSprite(image, "nope", "Test", true);
  EXPECT_EQ(image->sprite(), nullptr);
  EXPECT_EQ(rt->sizeDelta(), eng::Vec2(32.f, 16.f));
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "Sprite is null Test/nope"));

  auto* sr = scene->CreateNode("flag")->AddComponent<eng::SpriteBillboard>();
  Util::SetSprite(sr, "dot", "Test");
  ASSERT_NE(sr->sprite(), nullptr);
  EXPECT_EQ(sr->sprite()->width, 16);
  // The image above has already logged the same message, so the log is emptied to make the
  // billboard report its own.
  log->Clear();
  Util::SetSprite(sr, "nope", "Test");
  EXPECT_EQ(sr->sprite(), nullptr);
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "Sprite is null Test/nope"));

  // The casts choose the overload; a bare nullptr would fit both pointer types.
  Util::SetSprite(static_cast<eng::Image*>(nullptr), "dot", "Test");
  Util::SetSprite(static_cast<eng::SpriteBillboard*>(nullptr), "dot", "Test");
}

TEST_F(UtilTest, OnePartSettersLeaveTheOtherParts) {
  eng::Node* parent = scene->CreateNode("parent");
  // The offset parent makes world and local positions differ: world x 5 below a parent at x 10 is
  // local x -5.
  parent->SetLocalPosition(eng::Vec3(10.f, 0.f, 0.f));
  eng::Node* n = scene->CreateNode("n", parent);
  n->SetLocalPosition(eng::Vec3(1.f, 2.f, 3.f));
  Util::SetPosX(n, 5.f);
  Util::SetPosZ(n, -4.f);
  EXPECT_EQ(n->position(), eng::Vec3(5.f, 2.f, -4.f));  // world position
  EXPECT_EQ(n->localPosition(), eng::Vec3(-5.f, 2.f, -4.f));
  Util::SetPosY(n, 9.f);
  EXPECT_EQ(n->position(), eng::Vec3(5.f, 9.f, -4.f));

  // The angles are set one after another, and each step checks again those set before it.
  Util::SetRotY(n, 90.f);
  eng::Vec3 e = n->eulerAngles();
  EXPECT_NEAR(e.y, 90.f, 1e-3f);
  Util::SetRotX(n, 30.f);
  e = n->eulerAngles();
  EXPECT_NEAR(e.x, 30.f, 1e-3f);
  EXPECT_NEAR(e.y, 90.f, 1e-3f);
  Util::SetRotZ(n, -45.f);
  e = n->eulerAngles();
  EXPECT_NEAR(e.x, 30.f, 1e-3f);
  EXPECT_NEAR(e.y, 90.f, 1e-3f);
  // -45 and 315 degrees are the same turn, and adding 360 before the remainder brings either one
  // to 315.
  EXPECT_NEAR(std::fmod(e.z + 360.f, 360.f), 315.f, 1e-3f);

  Util::SetScale(n, 2.5f);
  EXPECT_EQ(n->localScale(), eng::Vec3(2.5f));

  auto* image = n->AddComponent<eng::Image>();
  image->SetColor(eng::Color(0.2f, 0.4f, 0.6f, 0.8f));
  Util::SetAlpha(image, 0.5f);
  EXPECT_EQ(image->color(), eng::Color(0.2f, 0.4f, 0.6f, 0.5f));
  // The alpha of 1 passed in is ignored; the image keeps the 0.5 set just before.
  Util::SetRGB(image, eng::Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(image->color(), eng::Color(1.f, 0.f, 0.f, 0.5f));

  Util::SetActive(n, false);
  EXPECT_FALSE(n->activeSelf());
  // The braced list compiles only while all seven setters share one signature, node and float.
  for (auto* f : {&Util::SetPosX, &Util::SetPosY, &Util::SetPosZ, &Util::SetRotX, &Util::SetRotY, &Util::SetRotZ,
                  &Util::SetScale})
    f(nullptr, 1.f);
  Util::SetAlpha(nullptr, 1.f);
  Util::SetRGB(nullptr, eng::Color::White());
  Util::SetActive(nullptr, true);
}

}  // namespace
