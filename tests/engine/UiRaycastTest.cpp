#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

using namespace eng;

namespace {

class UiRaycastTest : public fgtest::UiTest {
 protected:
  std::vector<std::string> HitNames(Vec2 p) {
    std::vector<std::string> names;
    for (auto& h : input->RaycastAll(p)) names.push_back(h.gameObject()->name());
    return names;
  }
  void SetUp() override {
    UiTest::SetUp();
    input = std::make_unique<UiInput>(*scene);
  }
  void TearDown() override {
    input.reset();
    UiTest::TearDown();
  }
  std::unique_ptr<UiInput> input;
};

using Names = std::vector<std::string>;

TEST_F(UiRaycastTest, WorldCanvasIsHitThroughTheCameraRayBehindScreenSpaceUi) {
  MakeCamera(Vec3(0, 0, -10));
  // A 2 x 1 unit panel straight ahead, 10 units away.
  Node* world = MakeWorldCanvas("FloorPanel", Vec3(0, 0, 0), Vec2(200, 100), 0.01f);
  Node* button = MakeRect(world, "btnUpgrade", {0, 0}, {1, 1}, {0, 0});
  button->AddComponent<Image>();
  // A screen-space image over the centre of the window.
  Node* screen = MakeCanvas("Screen");
  MakeImage(screen, "ImgCtrl", Vec2(0, 0), Vec2(540, 400));

  Vec2 centre(270, 480);
  EXPECT_EQ(HitNames(centre), (Names{"ImgCtrl", "btnUpgrade"}));
  auto hits = input->RaycastAll(centre);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_FALSE(hits[0].worldSpace);
  EXPECT_TRUE(hits[1].worldSpace);
  EXPECT_NEAR(hits[1].distance, 10.f, 1e-3f);
  EXPECT_NEAR(hits[1].worldPosition.z, 0.f, 1e-4f);

  // The panel's edge: 1 unit right at 10 units is 1/tan(30deg)*480/10 = 83.1 pixels right.
  float edge = 480.f / std::tan(30.f * 3.14159265f / 180.f) / 10.f;
  EXPECT_EQ(HitNames(Vec2(270 + edge - 1, 480)).back(), "btnUpgrade");
  EXPECT_EQ(HitNames(Vec2(270 + edge + 1, 480)), (Names{"ImgCtrl"}));
  // Below the screen image the world panel is the only hit.
  EXPECT_EQ(HitNames(Vec2(270, 480 + 0.49f * edge)), (Names{"ImgCtrl", "btnUpgrade"}));

  // Turned edge-on the panel cannot be hit; turned away it is still hit from behind (no culling).
  world->SetLocalEulerAngles(Vec3(0, 90, 0));
  EXPECT_EQ(HitNames(centre), (Names{"ImgCtrl"}));
  world->SetLocalEulerAngles(Vec3(0, 180, 0));
  EXPECT_EQ(HitNames(centre), (Names{"ImgCtrl", "btnUpgrade"}));

  // Behind the camera nothing is hit.
  world->SetLocalEulerAngles(Vec3(0.f));
  world->SetLocalPosition(Vec3(0, 0, -20));
  EXPECT_EQ(HitNames(centre), (Names{"ImgCtrl"}));
}

TEST_F(UiRaycastTest, HitsAreOrderedFrontToBack) {
  MakeCamera(Vec3(0, 0, -10));
  Node* low = MakeCanvas("Normal", 0);
  Node* high = MakeCanvas("Tips", 2);
  Node* mid = MakeCanvas("Modal", 1);
  MakeImage(low, "bg", Vec2(0), Vec2(540, 960));
  MakeImage(low, "over", Vec2(0), Vec2(100, 100));  // later sibling: in front of bg
  MakeImage(mid, "modal", Vec2(0), Vec2(100, 100));
  MakeImage(high, "tip", Vec2(0), Vec2(100, 100));
  // Two world panels at different distances, the nearer one created first.
  Node* nearPanel = MakeWorldCanvas("near", Vec3(0, 0, 0), Vec2(100, 100), 0.01f);
  nearPanel->AddComponent<Image>();
  Node* farPanel = MakeWorldCanvas("far", Vec3(0, 0, 5), Vec2(100, 100), 0.01f);
  farPanel->AddComponent<Image>();
  EXPECT_EQ(HitNames(Vec2(270, 480)), (Names{"tip", "modal", "over", "bg", "near", "far"}));

  // Equal sorting orders fall back to hierarchy order.
  high->GetComponent<Canvas>()->SetSortingOrder(0);
  EXPECT_EQ(HitNames(Vec2(270, 480)), (Names{"modal", "tip", "over", "bg", "near", "far"}));
}

TEST_F(UiRaycastTest, OnlyActiveRaycastTargetsThatBlockAreHit) {
  Node* canvas = MakeCanvas("Canvas");
  MakeImage(canvas, "below", Vec2(0), Vec2(300, 300));
  Image* overlay = MakeImage(canvas, "overlay", Vec2(0), Vec2(300, 300));
  Node* label = MakeRect(overlay->node(), "label", {0, 0}, {1, 1}, {0, 0});
  label->AddComponent<Text>()->SetText("tap");
  overlay->SetAlpha(0.f);  // invisible catchers still catch
  EXPECT_EQ(HitNames(Vec2(270, 480)), (Names{"label", "overlay", "below"}));

  label->GetComponent<Text>()->raycastTarget = false;
  EXPECT_EQ(HitNames(Vec2(270, 480)), (Names{"overlay", "below"}));

  auto* group = overlay->node()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  label->GetComponent<Text>()->raycastTarget = true;
  EXPECT_EQ(HitNames(Vec2(270, 480)), (Names{"below"}));
  group->blocksRaycasts = true;

  overlay->SetEnabled(false);
  EXPECT_EQ(HitNames(Vec2(270, 480)), (Names{"label", "below"}));
  overlay->node()->SetActive(false);
  EXPECT_EQ(HitNames(Vec2(270, 480)), (Names{"below"}));
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_TRUE(HitNames(Vec2(270, 480)).empty());
}

TEST_F(UiRaycastTest, RectMaskClipsHits) {
  Node* canvas = MakeCanvas("Canvas");
  Node* viewport = MakeRect(canvas, "Viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
  viewport->AddComponent<RectMask>();
  MakeImage(viewport, "row", Vec2(0, 0), Vec2(200, 600));
  EXPECT_EQ(HitNames(Vec2(270, 480)), (Names{"row"}));
  EXPECT_EQ(HitNames(Vec2(270, 480 - 150)), Names{});  // outside the viewport, inside the row
}

}  // namespace
