#include "UiTestScene.h"
#include "engine/ui/GridLayoutGroup.h"

using namespace eng;
using fgtest::ExpectRectNear;

namespace {

class UiLayoutTest : public fgtest::UiTest {};

TEST_F(UiLayoutTest, AnchorsAndPivotPlaceRectangles) {
  Node* canvas = MakeCanvas("Canvas");
  struct Case {
    const char* name;
    Vec2 amin, amax, size, pos, pivot;
    Rect screen;  // expected, window pixels, y down
  };
  const Case cases[] = {
      // Stretched with a 16 px margin on every side.
      {"margin", {0, 0}, {1, 1}, {-32, -32}, {0, 0}, {0.5f, 0.5f}, {16, 16, 508, 928}},
      // A top bar: stretched across, pinned to the top edge by a top pivot.
      {"topbar", {0, 1}, {1, 1}, {0, 72}, {0, 0}, {0.5f, 1}, {0, 0, 540, 72}},
      // A bottom bar lifted 8 px.
      {"bottom", {0, 0}, {1, 0}, {0, 120}, {0, 8}, {0.5f, 0}, {0, 832, 540, 120}},
      // A point anchor at the centre with a bottom-left pivot: the rectangle grows up and right.
      {"pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {0, 0}, {280, 410, 100, 50}},
      // A left column 80 px wide between the bars.
      {"column", {0, 0}, {0, 1}, {80, -192}, {0, 24}, {0, 0.5f}, {0, 72, 80, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = MakeRect(canvas, c.name, c.amin, c.amax, c.size, c.pos, c.pivot);
    ExpectRectNear(ScreenRectOf(n), c.screen.x, c.screen.y, c.screen.width, c.screen.height);
    EXPECT_NEAR(n->GetComponent<RectTransform>()->anchoredPosition().x, c.pos.x, 1e-4f);
    EXPECT_NEAR(n->GetComponent<RectTransform>()->anchoredPosition().y, c.pos.y, 1e-4f);
  }
}

TEST_F(UiLayoutTest, ResizingKeepsAnchorsAndScalesWithTheShorterSide) {
  Node* canvas = MakeCanvas("Canvas");
  Node* bar = MakeRect(canvas, "Top", {0, 1}, {1, 1}, {0, 72}, {0, 0}, {0.5f, 1});
  Node* corner = MakeRect(canvas, "Corner", {1, 0}, {1, 0}, {64, 64}, {-16, 16}, {1, 0});
  ExpectRectNear(ScreenRectOf(corner), 540 - 16 - 64, 960 - 16 - 64, 64, 64);

  // Twice the size: everything doubles.
  Screen::SetSize(1080, 1920);
  ExpectRectNear(ScreenRectOf(bar), 0, 0, 1080, 144);
  ExpectRectNear(ScreenRectOf(corner), 1080 - 32 - 128, 1920 - 32 - 128, 128, 128);

  // Taller at the same width: the scale stays 1, the bar stays on top, the corner at the corner.
  Screen::SetSize(540, 1200);
  ExpectRectNear(ScreenRectOf(bar), 0, 0, 540, 72);
  ExpectRectNear(ScreenRectOf(corner), 540 - 16 - 64, 1200 - 16 - 64, 64, 64);
  EXPECT_NEAR(corner->GetComponent<RectTransform>()->anchoredPosition().x, -16.f, 1e-3f);

  // Landscape: the shorter side is now the height, twice the reference's shorter side.
  Screen::SetSize(1920, 1080);
  ExpectRectNear(ScreenRectOf(bar), 0, 0, 1920, 144);
}

TEST_F(UiLayoutTest, LocalMovesScalesAndRotationsActAboutThePivot) {
  Node* canvas = MakeCanvas("Canvas");
  Node* win = MakeRect(canvas, "Win", {0, 0}, {1, 1}, {0, 0});
  Node* panel = MakeRect(win, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {480, 300});
  ExpectRectNear(ScreenRectOf(panel), 30, 330, 480, 300);

  // A window tween moves the local position: the anchored position follows it.
  win->SetLocalPosition(Vec3(0, -1000, 0));
  EXPECT_NEAR(win->GetComponent<RectTransform>()->anchoredPosition().y, -1000.f, 1e-3f);
  ExpectRectNear(ScreenRectOf(panel), 30, 1330, 480, 300);
  win->SetLocalPosition(Vec3(0.f));

  // A scale tween shrinks about the pivot (the panel's centre).
  panel->SetLocalScale(Vec3(0.5f));
  ExpectRectNear(ScreenRectOf(panel), 150, 405, 240, 150);
  panel->SetLocalScale(Vec3(1.f));

  // A quarter turn swaps the extents about the centre.
  panel->SetLocalEulerAngles(Vec3(0, 0, 90));
  ExpectRectNear(ScreenRectOf(panel), 120, 240, 300, 480, 0.05f);
}

TEST_F(UiLayoutTest, ClonedAndReparentedNodesKeepTheirPlacement) {
  Node* canvas = MakeCanvas("Canvas");
  Node* a = MakeRect(canvas, "A", {0, 0}, {0, 0}, {200, 200}, {100, 100});
  Node* b = MakeRect(canvas, "B", {1, 1}, {1, 1}, {200, 200}, {-100, -100});
  Node* item = MakeRect(a, "Item", {1, 1}, {1, 1}, {20, 20}, {-10, -10});
  ExpectRectNear(ScreenRectOf(item), 180, 760, 20, 20);

  // A clone placed under another parent is laid out from its anchored position there.
  Node* copy = scene->Instantiate(*item, b);
  ExpectRectNear(ScreenRectOf(copy), 520, 0, 20, 20);

  // A clone moved by code before any layout stays where the code put it.
  Node* moved = scene->Instantiate(*item, b);
  moved->SetLocalPosition(Vec3(0, 0, 0));
  ExpectRectNear(ScreenRectOf(moved), 430, 90, 20, 20);

  // Moving under another parent keeps the local position, not the anchored one.
  item->SetParent(b, false);
  ExpectRectNear(ScreenRectOf(item), 520, 0, 20, 20);
}

TEST_F(UiLayoutTest, GridPlacesActiveChildrenInRows) {
  Node* canvas = MakeCanvas("Canvas");
  Node* panel = MakeRect(canvas, "Panel", {0, 1}, {0, 1}, {300, 400}, {0, 0}, {0, 1});
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->cellSize = Vec2(100, 50);
  grid->spacing = Vec2(10, 5);
  grid->padding = Vec4(4, 0, 6, 0);
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 2;
  std::vector<Node*> cells;
  for (const char* name : {"c0", "c1", "c2", "c3"})
    cells.push_back(MakeRect(panel, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}));
  cells[1]->SetActive(false);  // hidden rows leave no gap
  ExpectRectNear(ScreenRectOf(cells[0]), 4, 6, 100, 50);
  ExpectRectNear(ScreenRectOf(cells[2]), 114, 6, 100, 50);
  ExpectRectNear(ScreenRectOf(cells[3]), 4, 61, 100, 50);
  EXPECT_EQ(grid->CellCounts(panel->GetComponent<RectTransform>()->rect()), Vec2(2, 2));

  // Flexible: as many columns as fit the width.
  grid->constraint = GridConstraint::Flexible;
  grid->padding = Vec4(0.f);
  cells[1]->SetActive(true);
  ExpectRectNear(ScreenRectOf(cells[1]), 110, 0, 100, 50);
  ExpectRectNear(ScreenRectOf(cells[2]), 0, 55, 100, 50);
  ExpectRectNear(ScreenRectOf(cells[3]), 110, 55, 100, 50);
}

}  // namespace
