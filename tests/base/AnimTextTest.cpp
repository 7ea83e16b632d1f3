// The counting label: the skip rule (small changes, and the first target after the label shows,
// jump), the count itself (truncated toward zero, the target at the end), the head text and the
// number's text.
#include "base/AnimText.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "support/Fixture.h"

namespace {

class AnimTextTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Node* n = scene->CreateNode("count");
    label = n->AddComponent<eng::Text>();
    anim = n->AddComponent<AnimText>();
    StepFrames(1);
  }
  // Frames of 1/8 s: animTime 0.5 is four of them exactly.
  void Step(int frames) { StepFrames(frames, 0.125f); }
  eng::Text* label = nullptr;
  AnimText* anim = nullptr;
};

TEST_F(AnimTextTest, CountsBigChangesAndJumpsSmallOnesAndTheFirst) {
  anim->SetHeadStr("x");
  anim->SetTarget(200);  // the first target: at once
  EXPECT_EQ(label->text(), "x200");
  EXPECT_FALSE(anim->Counting());

  const struct {
    int target;
    std::vector<std::string> frames;  // the text after each of four frames
  } cases[] = {
      {300, {"x225", "x250", "x275", "x300"}},
      {200, {"x275", "x250", "x225", "x200"}},  // down, truncated toward zero
      {203, {"x203", "x203", "x203", "x203"}},  // within skipNumLimit (3): at once
      {196, {"x202", "x200", "x198", "x196"}},  // 7 down: 203 + trunc(-1.75), trunc(-3.5), ...
  };
  for (const auto& c : cases) {
    anim->SetTarget(c.target);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      Step(1);
      EXPECT_EQ(label->text(), c.frames[i]) << c.target << " frame " << i;
    }
    EXPECT_FALSE(anim->Counting()) << c.target;
  }

  // Hidden and shown again: the next target is shown at once, the one after counts again.
  anim->node()->SetActive(false);
  anim->node()->SetActive(true);
  anim->SetTarget(1000);
  EXPECT_EQ(label->text(), "x1000");
  anim->SetTarget(0);
  Step(2);
  EXPECT_EQ(label->text(), "x500");
}

TEST_F(AnimTextTest, LargeAmountsCountInTheirOwnText) {
  anim->numberText = [](double v) { return "$" + std::to_string(static_cast<long long>(v)); };
  anim->SetAnimTime(1.f);
  anim->SetTarget(0.0);
  EXPECT_EQ(label->text(), "$0");
  anim->SetTarget(8e12);  // beyond 32 bits
  Step(4);
  EXPECT_EQ(label->text(), "$4000000000000");
  EXPECT_TRUE(anim->Counting());
  Step(4);
  EXPECT_EQ(label->text(), "$8000000000000");
  EXPECT_FALSE(anim->Counting());
}

}  // namespace
