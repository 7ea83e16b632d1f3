#include "UiTestScene.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "engine/render/MeshQuad.h"
#include "engine/render/SpriteBillboard.h"
#include "engine/render/SpriteRegistry.h"

using namespace eng;

namespace {

std::string Hex(Color32 c) { return Color::FromBytes(c.r, c.g, c.b).ToHex().substr(0, 7); }

class RenderSpriteTest : public fgtest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A 6 x 6 frame: a 2-pixel red rim around a blue middle.
    auto img = std::make_shared<PixelImage>(6, 6, Color32{255, 0, 0, 255});
    img->FillRect(2, 2, 2, 2, Color32{0, 0, 255, 255});
    registry = std::make_shared<SpriteRegistry>();
    registry->Add("UI/frame", img, Vec4(2.f));
  }
  void TearDown() override {
    SpriteSource::Install(nullptr);
    UiTest::TearDown();
  }
  std::shared_ptr<SpriteRegistry> registry;
};

TEST_F(RenderSpriteTest, ImagesDrawSpritesSimpleSlicedAndKeepingTheirAspect) {
  MakeCamera()->backgroundColor = Color::Black();
  Node* canvas = MakeCanvas("Canvas");
  // Named before any source is installed: found when drawn.
  Image* sliced = MakeImage(canvas, "Sliced", Vec2(-150, 300), Vec2(120, 60));  // x 60..180, y 150..210
  sliced->SetSpriteName("UI/frame");
  sliced->type = ImageType::Sliced;
  Image* simple = MakeImage(canvas, "Simple", Vec2(150, 300), Vec2(120, 60));  // x 360..480
  simple->SetSpriteName("UI/frame");
  Image* square = MakeImage(canvas, "Square", Vec2(0, 0), Vec2(120, 60));  // x 210..330, y 450..510
  square->SetSpriteName("UI/frame");
  square->preserveAspect = true;
  Image* missing = MakeImage(canvas, "Missing", Vec2(0, -300), Vec2(40, 40), Color::FromHex("#3CB371"));
  missing->SetSpriteName("UI/none");
  EXPECT_EQ(sliced->sprite(), nullptr);
  SpriteSource::Install(registry);

  OffscreenTarget t(540, 960);
  t.Render(*scene);
  // Sliced: the rim stays 2 pixels wide.
  EXPECT_EQ(Hex(t.Pixel(61, 180)), "#FF0000");
  EXPECT_EQ(Hex(t.Pixel(63, 180)), "#0000FF");
  EXPECT_EQ(Hex(t.Pixel(120, 151)), "#FF0000");
  EXPECT_EQ(Hex(t.Pixel(120, 153)), "#0000FF");
  // Simple: the rim stretches with the picture (a third of the width).
  EXPECT_EQ(Hex(t.Pixel(380, 180)), "#FF0000");
  EXPECT_EQ(Hex(t.Pixel(420, 180)), "#0000FF");
  // Aspect kept: a 60 x 60 square in the middle of the 120 x 60 box.
  EXPECT_EQ(Hex(t.Pixel(230, 480)), "#000000");
  EXPECT_EQ(Hex(t.Pixel(245, 480)), "#FF0000");
  EXPECT_EQ(Hex(t.Pixel(270, 480)), "#0000FF");
  // A missing sprite leaves a plain panel in the image's colour.
  EXPECT_EQ(Hex(t.Pixel(270, 780)), "#3CB371");
  EXPECT_EQ(sliced->sprite()->name, "UI/frame");
  missing->SetNativeSize();  // nothing to size from
  EXPECT_EQ(missing->rectTransform()->sizeDelta(), Vec2(40, 40));
  sliced->SetNativeSize();
  EXPECT_EQ(sliced->rectTransform()->sizeDelta(), Vec2(6, 6));
}

TEST_F(RenderSpriteTest, QuadsAndBillboardsDrawSpritesInThreeD) {
  SpriteSource::Install(registry);
  Camera* cam = MakeCamera(Vec3(0, 0, -10));
  cam->backgroundColor = Color::Black();
  // A 3-unit quad straight ahead and a billboard above it, turned away from the camera's axis.
  Node* q = scene->CreateNode("Quad");
  auto* quad = q->AddComponent<MeshQuad>();
  quad->size = Vec2(3.f);
  quad->SetSpriteName("UI/frame");
  Node* b = scene->CreateNode("Sign");
  b->SetLocalPosition(Vec3(0, 3.5f, 0));
  b->SetLocalEulerAngles(Vec3(0, 60, 0));
  auto* bill = b->AddComponent<SpriteBillboard>();
  bill->SetSpriteName("UI/frame");
  bill->size = Vec2(2.f);

  OffscreenTarget t(540, 960);
  t.Render(*scene);
  // 1.5 units at 10 units is 124.7 pixels; the rim is a third of that.
  EXPECT_EQ(Hex(t.Pixel(270, 480)), "#0000FF");
  EXPECT_EQ(Hex(t.Pixel(270 - 110, 480)), "#FF0000");
  EXPECT_EQ(Hex(t.Pixel(270 - 130, 480)), "#000000");
  Vec3 sign = cam->WorldToScreenPoint(Vec3(0, 3.5f, 0), Vec2(540, 960));
  EXPECT_EQ(Hex(t.Pixel(int(sign.x), int(sign.y))), "#0000FF");
  // The billboard ignores its node's turn: it is as wide on screen as it is tall.
  EXPECT_EQ(Hex(t.Pixel(int(sign.x) + 70, int(sign.y))), "#FF0000");
  EXPECT_EQ(Hex(t.Pixel(int(sign.x), int(sign.y) + 70)), "#FF0000");
}

TEST(RenderPixelImageTest, ProceduralShapesCoverTheRightPixels) {
  PixelImage img(40, 40);
  Color32 white{255, 255, 255, 255};
  img.FillCircle(20, 20, 10, white);
  EXPECT_EQ(img.Get(20, 20).a, 255);
  EXPECT_EQ(img.Get(20, 5).a, 0);
  int edge = img.Get(29, 20).a;  // the rim is smoothed
  EXPECT_GT(img.Get(30, 20).a + edge, 0);

  PixelImage ring(40, 40);
  ring.Ring(20, 20, 15, 10, white);
  EXPECT_EQ(ring.Get(20, 20).a, 0);
  EXPECT_EQ(ring.Get(20, 7).a, 255);

  // A quarter arc from 12 o'clock clockwise: the upper-right quarter only.
  PixelImage arc(40, 40);
  arc.FilledArc(20, 20, 15, 0, 0, 90, white);
  EXPECT_EQ(arc.Get(27, 13).a, 255);
  EXPECT_EQ(arc.Get(13, 13).a, 0);
  EXPECT_EQ(arc.Get(27, 27).a, 0);
  EXPECT_EQ(arc.Get(13, 27).a, 0);

  PixelImage box(40, 40);
  box.FillRoundedRect(0, 0, 40, 20, 8, Color32{10, 20, 30, 255});
  EXPECT_EQ(box.Get(0, 0).a, 0);
  EXPECT_EQ(box.Get(20, 0).a, 255);
  EXPECT_EQ(box.Get(20, 25).a, 0);
  uint32_t before = box.version();
  box.FillPolygon({20, 22, 38, 30, 20, 38, 2, 30}, white);  // a diamond
  EXPECT_GT(box.version(), before);
  EXPECT_EQ(box.Get(20, 30).a, 255);
  EXPECT_EQ(box.Get(3, 23).a, 0);
}

}  // namespace

namespace {

class RenderAtlasSpriteTest : public fgtest::UiTest {};

TEST_F(RenderAtlasSpriteTest, ImagesFindTheGamesAtlasSpritesByName) {
  SpriteSource::Install(nullptr);  // the atlases answer
  Node* canvas = MakeCanvas("Canvas");
  Image* coin = MakeImage(canvas, "Coin", Vec2(0), Vec2(64, 64));
  coin->SetSpriteName("coin_02");
  ASSERT_NE(coin->sprite(), nullptr);
  EXPECT_EQ(coin->sprite()->name, "coin_02");
  EXPECT_EQ(coin->sprite()->width, 96);
  // Pack and the resource form name the same sprite, converted once.
  EXPECT_EQ(SpriteSource::Find("UI/coin_02"), coin->sprite());
  EXPECT_EQ(SpriteSource::Find("Atlas/UI/coin_02"), coin->sprite());
  EXPECT_EQ(SpriteSource::Find("UI/no_such_sprite"), nullptr);
  EXPECT_EQ(SpriteSource::Find("a/b/c"), nullptr);
  SpritePtr panel = SpriteSource::Find("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->border, Vec4(24.f));
  SpritePtr band = SpriteSource::Find("title_band");
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->height, 48);

  OffscreenTarget t(540, 960);
  t.Render(*scene);
  Color32 centre = t.Pixel(248, 480);  // the coin's gold face, left of its glyph
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.g, 150);
  EXPECT_LT(centre.b, 120);
}

}  // namespace

namespace {

// A picture turned by a quarter or half turn on a screen canvas is turned, not mirrored.
TEST_F(RenderSpriteTest, TurnedPicturesOnScreenCanvasesAreTurnedNotMirrored) {
  // 4 x 4: red top-left quarter, the rest blue.
  auto img = std::make_shared<PixelImage>(4, 4, Color32{0, 0, 255, 255});
  img->FillRect(0, 0, 2, 2, Color32{255, 0, 0, 255});
  registry->Add("UI/corner", img);
  SpriteSource::Install(registry);
  MakeCamera()->backgroundColor = Color::Black();
  Node* canvas = MakeCanvas("Canvas");
  // Centres at screen (270, 180), (270, 480) and (270, 780); 100 x 100 each.
  Image* upright = MakeImage(canvas, "Upright", Vec2(0, 300), Vec2(100, 100));
  Image* quarter = MakeImage(canvas, "Quarter", Vec2(0, 0), Vec2(100, 100));
  Image* half = MakeImage(canvas, "Half", Vec2(0, -300), Vec2(100, 100));
  for (Image* i : {upright, quarter, half}) i->SetSpriteName("UI/corner");
  quarter->node()->SetLocalEulerAngles(Vec3(0, 0, 90));  // a quarter turn anticlockwise (UI y up)
  half->node()->SetLocalEulerAngles(Vec3(0, 0, 180));
  OffscreenTarget t(540, 960);
  t.Render(*scene);
  // Upright: red at the top left.
  EXPECT_EQ(Hex(t.Pixel(245, 155)), "#FF0000");
  EXPECT_EQ(Hex(t.Pixel(295, 155)), "#0000FF");
  // A quarter turn anticlockwise takes the top-left corner to the bottom left.
  EXPECT_EQ(Hex(t.Pixel(245, 505)), "#FF0000");
  EXPECT_EQ(Hex(t.Pixel(245, 455)), "#0000FF");
  EXPECT_EQ(Hex(t.Pixel(295, 505)), "#0000FF");
  // A half turn takes it to the bottom right (a mirror would put it at the top right or bottom left).
  EXPECT_EQ(Hex(t.Pixel(295, 805)), "#FF0000");
  EXPECT_EQ(Hex(t.Pixel(245, 805)), "#0000FF");
  EXPECT_EQ(Hex(t.Pixel(295, 755)), "#0000FF");
}

}  // namespace

#include "engine/anim/ParticleFx.h"
#include "engine/render/FxFaces.h"

namespace {

// A playing effect is drawn where it is and fades over its life; a stopped one is not drawn.
TEST_F(RenderSpriteTest, PlayingEffectsAreDrawnAndFade) {
  Camera* cam = MakeCamera();
  cam->backgroundColor = Color::Black();
  cam->skyGradient = false;
  Node* fxNode = scene->CreateNode("Fx");
  fxNode->SetPosition(cam->node()->position() + cam->node()->forward() * 10.f);
  auto* fx = fxNode->AddComponent<ParticleFx>();
  fx->shape = "flare";
  fx->color = Vec4(1.f, 0.f, 0.f, 1.f);
  fx->startSize = 2.f;
  fx->endSize = 2.f;
  fx->duration = 1.f;
  fx->Play();
  OffscreenTarget t(540, 960);
  t.Render(*scene);
  Vec3 centre = cam->WorldToScreenPoint(fxNode->position());
  int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
  Color32 core = t.Pixel(cx, cy);  // the white-hot core
  EXPECT_GT(core.r, 200);
  EXPECT_GT(core.g, 200);
  Vec3 edge = cam->WorldToScreenPoint(fxNode->position() + cam->node()->right() * 0.8f);
  Color32 rim = t.Pixel(static_cast<int>(edge.x), static_cast<int>(edge.y));
  EXPECT_GT(rim.r, 200);
  EXPECT_LT(rim.g, 40);
  // Half way through its life it is fainter; once stopped it is gone.
  StepSeconds(0.5f);
  t.Render(*scene);
  Color32 faded = t.Pixel(static_cast<int>(edge.x), static_cast<int>(edge.y));
  EXPECT_LT(faded.r, rim.r);
  EXPECT_GT(faded.r, 40);
  fx->Stop();
  t.Render(*scene);
  EXPECT_LT(t.Pixel(static_cast<int>(edge.x), static_cast<int>(edge.y)).r, 10);
  std::vector<Face3D> faces;
  FxFaces(*fx, RenderView{}, faces);
  EXPECT_TRUE(faces.empty());
}

}  // namespace
