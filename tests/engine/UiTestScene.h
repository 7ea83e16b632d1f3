/*
 * Gives UI tests a fixed window and one-call builders for canvases, rectangles, images and
 * cameras, plus a way to read a node's laid-out window rectangle. Nodes are created in the scene
 * of the WorldTest base, so the builders work only after its SetUp has run.
 */
#pragma once
// Small builders for UI test scenes: canvases, rectangles, images.
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "support/Fixture.h"

namespace fgtest {

class UiTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // At this size the canvas scale is 1, so a centre offset (x, y) lands on pixel (270 + x, 480 -
    // y).
    eng::Screen::SetSize(540, 960);
  }
  void TearDown() override {
    // The size is global and tests may change it, so it is put back for whatever runs next.
    eng::Screen::SetSize(540, 960);
    WorldTest::TearDown();
  }

  eng::Node* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    eng::Node* n = scene->CreateNode(name);
    auto* c = n->AddComponent<eng::Canvas>();
    c->SetSortingOrder(sortingOrder);
    n->AddComponent<eng::CanvasScaler>();
    n->AddComponent<eng::RectTransform>();
    return n;
  }

  // A world-space canvas of size (in its own units) scaled by `scale` world units per unit.
  eng::Node* MakeWorldCanvas(const std::string& name, eng::Vec3 pos, eng::Vec2 size, float scale) {
    eng::Node* n = scene->CreateNode(name);
    n->SetLocalPosition(pos);
    n->SetLocalScale(eng::Vec3(scale));
    auto* rt = n->AddComponent<eng::RectTransform>();
    // A size of (200, 100) with a scale of 0.01 makes a panel 2 x 1 world units.
    rt->SetSizeDelta(size);
    n->AddComponent<eng::Canvas>()->SetRenderMode(eng::RenderMode::WorldSpace);
    return n;
  }

  eng::Node* MakeRect(eng::Node* parent, const std::string& name, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                      eng::Vec2 sizeDelta, eng::Vec2 anchoredPos = eng::Vec2(0.f), eng::Vec2 pivot = eng::Vec2(0.5f)) {
    eng::Node* n = scene->CreateNode(name, parent);
    auto* rt = n->AddComponent<eng::RectTransform>();
    // Anchors and pivot go in first because the size and anchored position are relative to them.
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(anchoredPos);
    return n;
  }

  // An image at a point-anchored rectangle: centre (cx, cy) in reference pixels from the canvas
  // centre (y up), of the given size.
  eng::Image* MakeImage(eng::Node* parent, const std::string& name, eng::Vec2 center, eng::Vec2 size,
                        eng::Color color = eng::Color::White()) {
    eng::Node* n = MakeRect(parent, name, eng::Vec2(0.5f), eng::Vec2(0.5f), size, center);
    auto* img = n->AddComponent<eng::Image>();
    img->SetColor(color);
    return img;
  }

  eng::Camera* MakeCamera(eng::Vec3 pos = eng::Vec3(0, 0, -10)) {
    eng::Node* n = scene->CreateNode("Camera");
    n->SetLocalPosition(pos);
    return n->AddComponent<eng::Camera>();
  }

  eng::Rect ScreenRectOf(eng::Node* n) {
    // Layout runs here, so tests can move or resize nodes and measure them without stepping a
    // frame.
    eng::UiLayout::Run(*scene, eng::Vec2(eng::Screen::width(), eng::Screen::height()));
    eng::Rect r;
    // A failed lookup is recorded without stopping the test, and the rectangle is still returned.
    EXPECT_TRUE(eng::UiLayout::ScreenRect(n, r)) << n->name();
    return r;
  }
};

// Each component gets its own check, so a failure shows which one is off.
inline void ExpectRectNear(const eng::Rect& r, float x, float y, float w, float h, float tol = 0.01f) {
  EXPECT_NEAR(r.x, x, tol);
  EXPECT_NEAR(r.y, y, tol);
  EXPECT_NEAR(r.width, w, tol);
  EXPECT_NEAR(r.height, h, tol);
}

}  // namespace fgtest
