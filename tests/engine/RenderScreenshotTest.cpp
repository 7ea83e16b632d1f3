#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "UiTestScene.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/MeshBox.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

int Diff(Color32 a, Color32 b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

#define EXPECT_PIXEL(target, x, y, hex, tol)                                                                 \
  do {                                                                                                       \
    Color32 got_ = (target).Pixel(x, y);                                                                     \
    Color32 want_ = Color::FromHex(hex).ToColor32();                                                         \
    EXPECT_LE(Diff(got_, want_), tol) << "pixel (" << (x) << "," << (y) << ") is "                           \
                                      << Color::FromBytes(got_.r, got_.g, got_.b).ToHex() << " not " << hex; \
  } while (0)

class RenderScreenshotTest : public fgtest::UiTest {
 protected:
  // Camera at z = -10 looking along +Z over a #203040 background.
  Camera* BaseCamera() {
    Camera* cam = MakeCamera(Vec3(0, 0, -10));
    cam->backgroundColor = Color::FromHex("#203040");
    return cam;
  }
  MeshBox* Box(Vec3 pos, Vec3 size, const char* hex) {
    Node* n = scene->CreateNode("Box");
    n->SetLocalPosition(pos);
    auto* b = n->AddComponent<MeshBox>();
    b->size = size;
    b->color = Color::FromHex(hex);
    return b;
  }
  // Counts pixels of a colour (within tol) in a window rectangle.
  int Count(OffscreenTarget& t, int x0, int y0, int x1, int y1, const char* hex, int tol) {
    Color32 want = Color::FromHex(hex).ToColor32();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Diff(t.Pixel(x, y), want) <= tol) ++n;
    return n;
  }
};

TEST_F(RenderScreenshotTest, KnownSceneHasKnownPixels) {
  ExpectErrors({"SavePng: cannot write"});
  BaseCamera();
  Box(Vec3(0.f), Vec3(2.f), "#D04030");
  Node* canvas = MakeCanvas("Canvas");
  Node* green = MakeRect(canvas, "Green", {0, 1}, {0, 1}, {100, 80}, {20, -20}, {0, 1});
  green->AddComponent<Image>()->SetColor(Color::FromHex("#3CB371"));
  Node* label = MakeRect(canvas, "Label", {0, 0}, {1, 0}, {0, 60}, {0, 40}, {0.5f, 0});
  auto* text = label->AddComponent<Text>();
  text->SetText("Floorguard 楼层守卫 123");
  text->fontSize = 34;
  text->alignment = TextAnchor::MiddleCenter;
  text->SetColor(Color::FromHex("#FFD34D"));
  text->outlineColor = Color::FromHex("#5A3B00");
  text->outlineWidth = 2.f;

  OffscreenTarget target(540, 960);
  ASSERT_TRUE(target.ok());
  target.Render(*scene);

  EXPECT_PIXEL(target, 500, 300, "#203040", 0);  // background
  // The image covers exactly (20, 20) to (120, 100).
  EXPECT_PIXEL(target, 70, 60, "#3CB371", 0);
  EXPECT_PIXEL(target, 20, 20, "#3CB371", 0);
  EXPECT_PIXEL(target, 119, 99, "#3CB371", 0);
  EXPECT_PIXEL(target, 19, 60, "#203040", 0);
  EXPECT_PIXEL(target, 121, 60, "#203040", 0);
  EXPECT_PIXEL(target, 70, 101, "#203040", 0);
  // The box's front face, 9 units away, half a unit wide per 92.3 pixels, shaded by the default
  // light: 0.55 + 0.45 * 0.449 of #D04030.
  EXPECT_PIXEL(target, 270, 480, "#9C3024", 2);
  EXPECT_PIXEL(target, 270 + 88, 480 - 88, "#9C3024", 2);
  EXPECT_PIXEL(target, 270 + 97, 480, "#203040", 0);
  EXPECT_PIXEL(target, 270, 480 - 97, "#203040", 0);
  // The label: gold glyphs with a brown rim in its band, nothing of it elsewhere.
  EXPECT_GT(Count(target, 0, 860, 540, 920, "#FFD34D", 8), 300);
  EXPECT_GT(Count(target, 0, 860, 540, 920, "#5A3B00", 8), 300);
  EXPECT_EQ(Count(target, 0, 0, 540, 850, "#FFD34D", 8), 0);
  EXPECT_EQ(target.renderer().stats().textLines, 1);

  // The same scene gives the same picture.
  OffscreenTarget again(540, 960);
  again.Render(*scene);
  EXPECT_TRUE(again.Pixels() == target.Pixels());

  // Saved as a 540 x 960 PNG.
  std::string png = TempDir() + "/shot/scene.png";
  ASSERT_TRUE(target.SavePng(png));
  std::ifstream in(png, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), 24);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
  EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 540);
  EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 960);
  EXPECT_FALSE(target.SavePng("/proc/no/such/dir/x.png"));
  EXPECT_TRUE(log->ContainsPart("SavePng"));
}

TEST_F(RenderScreenshotTest, ProceduralPanelsFillsAndGroups) {
  BaseCamera();
  Node* canvas = MakeCanvas("Canvas");
  // A 200 x 100 rounded panel centred at (270, 200): corners cut, edges full.
  Image* panel = MakeImage(canvas, "Panel", Vec2(0, 280), Vec2(200, 100), Color::FromHex("#FFF8E7"));
  panel->cornerRadius = 18.f;
  // A bar half filled from the left at (170..370, 400..420).
  Image* bar = MakeImage(canvas, "Bar", Vec2(0, 70), Vec2(200, 20), Color::FromHex("#3CB371"));
  bar->type = ImageType::Filled;
  bar->SetFillAmount(0.5f);
  // A quarter radial fill, clockwise from the bottom: the lower-left quarter of (220..320, 500..600).
  Image* dial = MakeImage(canvas, "Dial", Vec2(0, -70), Vec2(100, 100), Color::FromHex("#5CE1FF"));
  dial->type = ImageType::Filled;
  dial->fillMethod = FillMethod::Radial360;
  dial->SetFillAmount(0.25f);
  // White at half alpha through a canvas group over the background.
  Image* faded = MakeImage(canvas, "Faded", Vec2(0, -300), Vec2(100, 100), Color::White());
  faded->node()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);

  OffscreenTarget target(540, 960);
  target.Render(*scene);
  EXPECT_PIXEL(target, 270, 200, "#FFF8E7", 0);
  EXPECT_PIXEL(target, 171, 151, "#203040", 0);  // inside the box, outside the rounded corner
  EXPECT_PIXEL(target, 171, 200, "#FFF8E7", 0);  // the left edge is straight
  EXPECT_PIXEL(target, 270, 151, "#FFF8E7", 0);
  EXPECT_PIXEL(target, 185, 165, "#FFF8E7", 8);  // well inside the corner's curve

  EXPECT_PIXEL(target, 180, 410, "#3CB371", 0);
  EXPECT_PIXEL(target, 265, 410, "#3CB371", 0);
  EXPECT_PIXEL(target, 275, 410, "#203040", 0);
  EXPECT_PIXEL(target, 360, 410, "#203040", 0);

  EXPECT_PIXEL(target, 240, 580, "#5CE1FF", 0);  // lower left
  EXPECT_PIXEL(target, 300, 580, "#203040", 0);  // lower right
  EXPECT_PIXEL(target, 240, 520, "#203040", 0);  // upper left
  EXPECT_PIXEL(target, 300, 520, "#203040", 0);  // upper right

  // (255 + 32) / 2 = 143, (255 + 48) / 2 = 151, (255 + 64) / 2 = 159
  EXPECT_PIXEL(target, 270, 780, "#8F979F", 2);
}

TEST_F(RenderScreenshotTest, SortingLayersSkyAndWorldCanvases) {
  Camera* cam = BaseCamera();
  cam->skyGradient = true;
  cam->skyTop = Color::FromHex("#7EC8F2");
  cam->skyHorizon = Color::FromHex("#E3F4FF");
  cam->node()->SetLocalPosition(Vec3(0, 2, -10));
  // A ground slab reaching under the camera (its centre is nearer than the box), drawn first
  // because of its layer.
  MeshBox* ground = Box(Vec3(0, -0.5f, 0), Vec3(40, 1, 40), "#A8B0B8");
  ground->sortingLayer = -1;
  ground->lit = false;
  MeshBox* box = Box(Vec3(0, 1, 8), Vec3(2, 2, 2), "#C9B48E");
  box->lit = false;
  // A world-space panel hovering left of the box, drawn over the 3D scene.
  Node* world = MakeWorldCanvas("Panel", Vec3(-2.5f, 2, 0), Vec2(100, 100), 0.01f);
  world->AddComponent<Image>()->SetColor(Color::FromHex("#E53935"));

  OffscreenTarget target(540, 960);
  target.Render(*scene);
  EXPECT_PIXEL(target, 270, 0, "#7EC8F2", 1);
  Vec3 boxCentre = cam->WorldToScreenPoint(Vec3(0, 1, 8), Vec2(540, 960));
  EXPECT_PIXEL(target, int(boxCentre.x), int(boxCentre.y), "#C9B48E", 0);
  EXPECT_PIXEL(target, 270, 950, "#A8B0B8", 0);
  Vec3 panel = cam->WorldToScreenPoint(Vec3(-2.5f, 2, 0), Vec2(540, 960));
  EXPECT_NEAR(panel.y, 480.f, 0.5f);  // level with the camera
  EXPECT_PIXEL(target, int(panel.x), int(panel.y), "#E53935", 0);

  box->sortingLayer = -2;  // now the ground is drawn over it
  target.Render(*scene);
  EXPECT_PIXEL(target, int(boxCentre.x), int(boxCentre.y) + 20, "#A8B0B8", 0);
}

// Faces of equal depth are drawn in the order their renderers were enabled, so the list keeps that
// order through any run of enabling, disabling, copying and destroying.
TEST_F(RenderScreenshotTest, RenderersAreListedInTheOrderTheyWereEnabled) {
  std::vector<MeshBox*> boxes;
  for (int i = 0; i < 60; ++i) boxes.push_back(Box(Vec3(0.f), Vec3(1.f), "#ffffff"));
  std::vector<const MeshRenderer*> expected(boxes.begin(), boxes.end());
  auto listed = [&] {
    std::vector<const MeshRenderer*> out;
    for (const MeshRenderer* r : MeshRenderer::All())
      if (r->node()->scene() == scene.get()) out.push_back(r);
    return out;
  };
  auto on = [](const MeshBox* b) { return b->node()->activeInHierarchy() && b->enabled(); };
  std::mt19937 rng(7);
  for (int step = 0; step < 600; ++step) {
    MeshBox* b = boxes[rng() % boxes.size()];
    const bool was = on(b);
    switch (rng() % 4) {
      case 0:
      case 1: b->node()->SetActive(!b->node()->activeSelf()); break;
      case 2: b->SetEnabled(!b->enabled()); break;
      case 3: {
        // A copy is a renderer of its own, enabled after every one before it.
        auto* c = scene->Instantiate(*b->node())->GetComponent<MeshBox>();
        if (on(c)) expected.push_back(c);
        std::erase(boxes, b);
        boxes.push_back(c);
        Node::DestroyImmediate(b->node());
        std::erase(expected, b);
        continue;
      }
    }
    if (!was && on(b)) expected.push_back(b);
    if (was && !on(b)) std::erase(expected, b);
    // Read only now and then, so that holes pile up between reads.
    if (step % 7 == 0) {
      ASSERT_EQ(listed(), expected) << "step " << step;
    }
  }
  EXPECT_EQ(listed(), expected);
}

TEST_F(RenderScreenshotTest, MissingFontIsReportedAndTextIsSkipped) {
  ExpectErrors({"Text: the CJK font was not found"});
  const char* env = std::getenv("FG_FONT");
  std::string saved = env ? env : "";
  unsetenv("FG_FONT");
  FontLibrary::Instance().SetSearchPaths({"/nonexistent/fonts/wqy-microhei.ttc"});
  BaseCamera();
  Node* canvas = MakeCanvas("Canvas");
  auto* t = MakeRect(canvas, "Label", {0, 0}, {1, 1}, {0, 0})->AddComponent<Text>();
  t->SetText("没有字体 no font");
  t->SetColor(Color::White());
  OffscreenTarget target(540, 960);
  target.Render(*scene);
  target.Render(*scene);
  FontLibrary::Instance().SetSearchPaths({});
  if (!saved.empty()) setenv("FG_FONT", saved.c_str(), 1);
  EXPECT_TRUE(log->ContainsPart("install the Debian package fonts-wqy-microhei"));
  int reports = 0;
  for (auto& l : log->Lines())
    if (l.text.find("fonts-wqy-microhei") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(target.renderer().stats().textLines, 0);
  EXPECT_EQ(Count(target, 0, 0, 540, 960, "#FFFFFF", 40), 0);
}

// FG_FONT naming a folder (or a device) is passed over with a warning, not read until it throws
// or hangs; the next path of the search list is still tried.
TEST_F(RenderScreenshotTest, FontPathThatIsNotAFileIsPassedOver) {
  ExpectErrors({"Text: the CJK font was not found"});
  const char* env = std::getenv("FG_FONT");
  std::string saved = env ? env : "";
  std::string folder = std::string(FG_TEST_TMP);
  std::filesystem::create_directories(folder);
  for (const char* bad : {folder.c_str(), "/dev/zero"}) {
    SCOPED_TRACE(bad);
    setenv("FG_FONT", bad, 1);
    FontLibrary::Instance().SetSearchPaths({"/nonexistent/fonts/wqy-microhei.ttc"});
    EXPECT_NO_THROW(EXPECT_FALSE(FontLibrary::Instance().Available()));
    EXPECT_TRUE(log->ContainsPart(std::string("Text: ") + bad + " is not a font file"));
  }
  FontLibrary::Instance().SetSearchPaths({});
  if (saved.empty())
    unsetenv("FG_FONT");
  else
    setenv("FG_FONT", saved.c_str(), 1);
}

}  // namespace

namespace {

class RenderSegmentsTest : public fgtest::UiTest {};

TEST_F(RenderSegmentsTest, CutFacesLeaveNoCracksAndSortPieceByPiece) {
  Camera* cam = MakeCamera(Vec3(3, 4, -10));
  cam->node()->LookAt(Vec3(0.f));
  Node* n = scene->CreateNode("Tower");
  n->SetLocalEulerAngles(Vec3(0, 20, 0));
  auto* box = n->AddComponent<MeshBox>();
  box->size = Vec3(2, 6, 2);
  OffscreenTarget whole(540, 960);
  whole.Render(*scene);
  int wholeFaces = whole.renderer().stats().faces;
  box->segments = glm::ivec3(2, 3, 4);
  OffscreenTarget cut(540, 960);
  cut.Render(*scene);
  EXPECT_EQ(wholeFaces, 3);  // three sides face the camera
  EXPECT_EQ(cut.renderer().stats().faces, 2 * 3 + 3 * 4 + 2 * 4);
  // No cracks between the pieces: inside the box's outline the background never shows through.
  Color32 bg = Color::FromHex("#7EC8F2").ToColor32();
  auto isBg = [&](OffscreenTarget& t, int x, int y) { return t.Pixel(x, y) == bg; };
  int inside = 0, cracks = 0, differ = 0;
  for (int y = 1; y < 959; ++y)
    for (int x = 1; x < 539; ++x) {
      bool interior = !isBg(whole, x, y) && !isBg(whole, x - 1, y) && !isBg(whole, x + 1, y) &&
                      !isBg(whole, x, y - 1) && !isBg(whole, x, y + 1);
      if (!interior) continue;
      ++inside;
      if (isBg(cut, x, y)) ++cracks;
      if (!(cut.Pixel(x, y) == whole.Pixel(x, y))) ++differ;
    }
  EXPECT_GT(inside, 40000);
  EXPECT_EQ(cracks, 0);
  EXPECT_LT(differ, inside / 100);  // only along the edges between differently lit sides
}

}  // namespace
