// One 540x960 frame of a busy scene on the software surface: ~200 lit boxes, a ground slab, a sky
// gradient and ~50 UI elements (rounded panels, filled bars, labels), caches warm.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchMain.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBox.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// Makes a child of parent and places it in one call. The node comes back bare, so the caller adds
// the Image or Text that gives it something to draw.
Node* Rect(Scene& s, Node* parent, Vec2 amin, Vec2 amax, Vec2 size, Vec2 pos) {
  Node* n = s.CreateNode("r", parent);
  auto* rt = n->AddComponent<RectTransform>();
  rt->SetAnchors(amin, amax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return n;
}

// Fills an empty scene from fixed numbers, with no clock or random source, so runs can be
// compared. The UI part comes to 51 elements: one top panel, 6 buttons with a label each, 18 bars,
// 10 amounts and 10 panels.
void BuildScene(Scene& s) {
  Node* camNode = s.CreateNode("Camera");
  camNode->SetLocalPosition(Vec3(0, 12, -26));
  camNode->LookAt(Vec3(0, 6, 0));
  auto* cam = camNode->AddComponent<Camera>();
  cam->skyGradient = true;
  auto* ground = s.CreateNode("Ground")->AddComponent<MeshBox>();
  ground->size = Vec3(80, 1, 80);
  ground->sortingLayer = -1;
  ground->color = Color::FromHex("#A8B0B8");
  // A spiral tower of 10 floors, 20 boxes a floor (slabs, walls, enemies, turrets).
  for (int floor = 0; floor < 10; ++floor) {
    for (int i = 0; i < 20; ++i) {
      Node* n = s.CreateNode("b");
      // Each floor starts 0.6 rad further round than the one below, and both angle and radius grow
      // with i. Floor 2, box 4: a = 1.2 + 0.2 = 1.4, radius 4 + 1.2 = 5.2, height 3 + 0.3 = 3.3.
      float a = floor * 0.6f + i * 0.05f;
      n->SetLocalPosition(
          Vec3(std::cos(a) * (4 + i * 0.3f), floor * 1.5f + (i % 3) * 0.3f, std::sin(a) * (4 + i * 0.3f)));
      // The factor 57.3 turns radians into degrees, so a = 1.4 gives about 80.
      n->SetLocalEulerAngles(Vec3(0, a * 57.3f, 0));
      auto* b = n->AddComponent<MeshBox>();
      b->size = i == 0 ? Vec3(6, 0.2f, 2) : Vec3(0.6f, 0.8f, 0.6f);
      b->color = Color::FromHex(i == 0 ? "#D9C7A3" : (i % 2 ? "#C9B48E" : "#8B5A2B"));
    }
  }
  Node* canvas = s.CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<RectTransform>();
  Node* top = Rect(s, canvas, {0, 1}, {1, 1}, {0, 72}, {0, -36});
  top->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.35f));
  for (int i = 0; i < 6; ++i) {
    Node* b = Rect(s, canvas, {0, 0}, {0, 0}, {96, 96}, {60.f + i * 84.f, 60});
    auto* img = b->AddComponent<Image>();
    img->cornerRadius = 18;
    img->SetColor(Color::FromHex("#3CB371"));
    // Parented to the button and anchored from corner to corner with no extra size, so the label
    // follows its button.
    Node* t = Rect(s, b, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* text = t->AddComponent<Text>();
    // Alternating the two strings puts both Chinese and Latin glyphs in the frame.
    text->SetText(i % 2 ? "升级" : "Shop");
    text->fontSize = 18;
    text->alignment = TextAnchor::MiddleCenter;
  }
  for (int i = 0; i < 18; ++i) {
    Node* p = Rect(s, canvas, {0, 1}, {0, 1}, {64, 24}, {50, -100.f - i * 30.f});
    auto* img = p->AddComponent<Image>();
    img->type = ImageType::Filled;
    // Runs from 0 for the first bar to 0.85 for the last, so an empty bar is drawn too and no bar
    // is full.
    img->SetFillAmount(0.05f * i);
    img->cornerRadius = 12;
    img->SetColor(Color::FromHex("#FFB83D"));
  }
  for (int i = 0; i < 10; ++i) {
    Node* t = Rect(s, canvas, {1, 1}, {1, 1}, {160, 30}, {-90, -100.f - i * 34.f});
    auto* text = t->AddComponent<Text>();
    // Gives ten different strings, from $1234.5K to $12340.5K, so no two of these labels share
    // their text.
    text->SetText(std::string("$").append(std::to_string(1234 * (i + 1))).append(".5K"));
    text->fontSize = 22;
    text->SetColor(Color::FromHex("#FFD34D"));
    text->outlineColor = Color::FromHex("#5A3B00");
    text->outlineWidth = 2;
  }
  for (int i = 0; i < 10; ++i) {
    // Three panels a row: i = 4 lands at x 0, y -150, and i = 9 is alone in the fourth row at y
    // -250.
    Node* p =
        Rect(s, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 40}, {-120.f + (i % 3) * 120.f, -100.f - (i / 3) * 50.f});
    auto* img = p->AddComponent<Image>();
    img->cornerRadius = 10;
    img->SetColor(Color::FromHex("#FFF8E7"));
  }
}

void BM_RenderFrame(benchmark::State& state) {
  Log::SetStderr(false);
  Screen::SetSize(540, 960);
  Scene scene;
  // Registers a pointer to a local, which is why it is cleared again before this function returns.
  Scene::SetCurrent(&scene);
  BuildScene(scene);
  OffscreenTarget target(540, 960);
  target.Render(scene);  // warm the caches (font, labels, corner textures)
  for (auto _ : state) {
    target.Render(scene);
    benchmark::DoNotOptimize(target.renderer().stats().triangles);
  }
  // Read once after the timed loop, so the counters show the stats as the last Render left them
  // and cost no measured time.
  const auto& st = target.renderer().stats();
  state.counters["faces"] = st.faces;
  state.counters["triangles"] = st.triangles;
  state.counters["ui"] = st.uiElements;
  state.counters["drawCalls"] = st.drawCalls;
  Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace

FG_BENCHMARK_MAIN()
