#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/FrameSkipBackend.h"

using namespace eng;

namespace {

// Journals what reaches the screen.
class JournalBackend : public Backend2D {
 public:
  std::vector<std::string> calls;
  int width() const override { return w; }
  int height() const override { return 100; }
  bool isSoftware() const override { return true; }
  bool keepsPicture() const override { return keep; }
  void BeginFrame(Color32 c) override { calls.push_back("begin " + std::to_string(c.r)); }
  void BeginPartialFrame() override { calls.push_back("begin over"); }
  void EndFrame() override { calls.push_back("end"); }
  void EndPartialFrame(const std::vector<ClipRect>& areas) override {
    std::string s = "end";
    for (const ClipRect& a : areas)
      s += " " + std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(a.w) + "x" + std::to_string(a.h);
    calls.push_back(s);
  }
  TextureId CreateTexture(int, int, const uint8_t*) override { return ++next; }
  void UpdateTexture(TextureId, const uint8_t*) override {}
  void DestroyTexture(TextureId) override {}
  void SetClip(const ClipRect* clip) override { calls.push_back(clip ? "clip " + std::to_string(clip->w) : "noclip"); }
  void DrawTriangles(TextureId tex, const Vertex2D* v, int nv, const int* idx, int ni, BlendMode) override {
    calls.push_back("tri " + std::to_string(tex) + " " + std::to_string(nv) + " " + std::to_string(ni) + " x" +
                    std::to_string(static_cast<int>(v[nv - 1].x)) + " i" + std::to_string(idx[ni - 1]));
  }
  void FillRect(const ClipRect& r, Color32) override { calls.push_back("fill " + std::to_string(r.x)); }
  bool ReadPixels(std::vector<uint8_t>&) override { return false; }
  int w = 100;
  bool keep = false;
  TextureId next = 0;
};

// One frame: a clip, a textured triangle whose last vertex sits at x, a filled rectangle.
void Frame(Backend2D& b, float x, TextureId tex = 0) {
  b.BeginFrame(Color32{7, 0, 0, 255});
  ClipRect clip{1, 2, 30, 40};
  b.SetClip(&clip);
  Vertex2D v[3];
  v[0].x = 2;
  v[0].y = v[1].y = 3;
  v[1].x = 20;
  v[2].x = x;
  v[2].y = 30;
  int idx[3] = {0, 1, 2};
  b.DrawTriangles(tex, v, 3, idx, 3, BlendMode::Alpha);
  b.SetClip(nullptr);
  b.FillRect(ClipRect{5, 0, 1, 1}, Color32{});
  b.EndFrame();
}

TEST(RenderFrameSkipTest, OnlyAChangedFrameReachesTheScreen) {
  JournalBackend screen;
  FrameSkipBackend skip(screen);
  const std::vector<std::string> drawn = {"begin 7", "clip 30", "tri 0 3 3 x10 i2", "noclip", "fill 5", "end"};
  Frame(skip, 10);
  EXPECT_EQ(screen.calls, drawn);  // the first frame always goes through, replayed in order
  screen.calls.clear();
  Frame(skip, 10);
  Frame(skip, 10);
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_EQ(skip.framesSkipped(), 2u);
  Frame(skip, 11);  // one vertex moved
  EXPECT_EQ(screen.calls.size(), drawn.size());
  EXPECT_EQ(screen.calls[2], "tri 0 3 3 x11 i2");
  screen.calls.clear();
  // A texture made but not drawn changes nothing on screen.
  TextureId tex = skip.CreateTexture(1, 1, nullptr);
  Frame(skip, 11);
  EXPECT_TRUE(screen.calls.empty());
  // A texture drawn or changed, the window asked for a redraw, the screen was resized: drawn again.
  Frame(skip, 11, tex);
  skip.UpdateTexture(tex, nullptr);
  Frame(skip, 11, tex);
  skip.ForceNextFrame();
  Frame(skip, 11, tex);
  screen.w = 200;
  Frame(skip, 11, tex);
  EXPECT_EQ(screen.calls.size(), 4 * drawn.size());
  Frame(skip, 11, tex);
  EXPECT_EQ(screen.calls.size(), 4 * drawn.size());
  EXPECT_EQ(skip.framesDrawn(), 6u);
  EXPECT_EQ(skip.framesSkipped(), 4u);
}

// On a target that keeps its picture, a frame in which one shape moved draws again only the tiles
// it left and entered: cleared, with every shape over them clipped to them, and shows only those.
TEST(RenderFrameSkipTest, APartFrameRedrawsAndShowsOnlyTheTilesThatChanged) {
  JournalBackend screen;
  screen.keep = true;
  FrameSkipBackend skip(screen);
  auto frame = [&](float x) {
    skip.BeginFrame(Color32{7, 0, 0, 255});
    Vertex2D v[3];
    v[0].x = x;
    v[0].y = v[1].y = 3;
    v[1].x = x + 10;
    v[2].x = x + 5;
    v[2].y = 12;
    int idx[3] = {0, 1, 2};
    skip.DrawTriangles(0, v, 3, idx, 3, BlendMode::Alpha);
    skip.FillRect(ClipRect{60, 70, 30, 20}, Color32{1, 2, 3, 255});  // far from the triangle
    skip.EndFrame();
  };
  frame(2);
  EXPECT_EQ(screen.calls.front(), "begin 7");  // the first frame is drawn whole
  screen.calls.clear();
  frame(18);  // from pixels 1..14 to 17..30: tiles 0 and 1 of the top row
  const std::vector<std::string> part = {"begin over", "clip 32", "fill 0", "tri 0 3 3 x23 i2", "noclip",
                                         "end 0,0 32x16"};
  EXPECT_EQ(screen.calls, part);
  EXPECT_EQ(skip.framesPartial(), 1u);
  EXPECT_NEAR(skip.lastDrawnShare(), 32.0 * 16 / (100 * 100), 1e-9);
  EXPECT_NEAR(skip.meanDrawnShare(), (1.0 + 32.0 * 16 / (100 * 100)) / 2, 1e-9);
}

}  // namespace

#include <algorithm>
#include <random>

#include "engine/platform/headless/OffscreenTarget.h"

namespace {

// A shape of the property test below, drawn through any backend.
struct Prim {
  enum Kind { Fill, Triangle, ScaledQuad, TurnedQuad, TwoQuads } kind = Fill;
  float x = 0, y = 0, w = 10, h = 10, turn = 0;
  Color32 color{255, 255, 255, 255};
  Color32 corner{255, 255, 255, 255};  // the triangle's third vertex
  int tex = 0;                         // 0 or 1: which of the two textures
  BlendMode blend = BlendMode::Alpha;
  bool clipped = false;
  ClipRect clip;
};

void DrawPrims(Backend2D& b, const std::vector<Prim>& prims, Color32 clear, const TextureId (&tex)[2]) {
  b.BeginFrame(clear);
  for (const Prim& p : prims) {
    b.SetClip(p.clipped ? &p.clip : nullptr);
    auto vertex = [&](float x, float y, float u, float v, Color32 c) {
      Vertex2D out;
      out.x = x;
      out.y = y;
      out.u = u;
      out.v = v;
      out.r = c.r;
      out.g = c.g;
      out.b = c.b;
      out.a = c.a;
      return out;
    };
    switch (p.kind) {
      case Prim::Fill:
        b.FillRect(ClipRect{static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.w), static_cast<int>(p.h)},
                   p.color);
        break;
      case Prim::Triangle: {
        Vertex2D v[3] = {vertex(p.x, p.y, 0, 0, p.color), vertex(p.x + p.w, p.y + 0.3f * p.h, 0, 0, p.color),
                         vertex(p.x + 0.4f * p.w, p.y + p.h, 0, 0, p.corner)};
        int idx[3] = {0, 1, 2};
        b.DrawTriangles(0, v, 3, idx, 3, p.blend);
        break;
      }
      case Prim::ScaledQuad:
      case Prim::TwoQuads: {
        // Upright textured quads at a scale other than 1 (a scaled blit below); two in one call.
        std::vector<Vertex2D> v;
        std::vector<int> idx;
        for (int q = 0; q < (p.kind == Prim::TwoQuads ? 2 : 1); ++q) {
          float x = p.x + q * (p.w + 3);
          int base = static_cast<int>(v.size());
          v.push_back(vertex(x, p.y, 0, 0, p.color));
          v.push_back(vertex(x + p.w, p.y, 1, 0, p.color));
          v.push_back(vertex(x + p.w, p.y + p.h, 1, 1, p.color));
          v.push_back(vertex(x, p.y + p.h, 0, 1, p.color));
          for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
        }
        b.DrawTriangles(tex[p.tex], v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()),
                        p.blend);
        break;
      }
      case Prim::TurnedQuad: {
        float c = std::cos(p.turn), s = std::sin(p.turn);
        auto at = [&](float dx, float dy, float u, float v) {
          return vertex(p.x + dx * c - dy * s, p.y + dx * s + dy * c, u, v, p.color);
        };
        Vertex2D v[4] = {at(0, 0, 0, 0), at(p.w, 0, 1, 0), at(p.w, p.h, 1, 1), at(0, p.h, 0, 1)};
        int idx[6] = {0, 1, 2, 0, 2, 3};
        b.DrawTriangles(tex[p.tex], v, 4, idx, 6, p.blend);
        break;
      }
    }
  }
  b.EndFrame();
}

// Drawing only where a frame changed gives the very pixels of drawing it whole, frame after frame
// of shapes that move by fractions of a pixel, change colour, clip, texture and drawing order,
// come and go; and it draws far less than the whole picture.
TEST(RenderFrameSkipTest, DrawingOnlyTheChangesGivesTheSamePixels) {
  const int W = 160, H = 120;
  OffscreenTarget partialTarget(W, H), wholeTarget(W, H);
  ASSERT_TRUE(partialTarget.ok() && wholeTarget.ok());
  ASSERT_TRUE(partialTarget.backend().keepsPicture());
  FrameSkipBackend skip(partialTarget.backend());
  Backend2D& whole = wholeTarget.backend();

  std::mt19937 rng(12345);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  auto colour = [&](bool opaque) {
    auto byte = [&] { return static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng)); };
    return Color32{byte(), byte(), byte(), opaque ? uint8_t{255} : byte()};
  };
  const int texW[2] = {7, 12}, texH[2] = {5, 9};
  std::vector<uint8_t> pixels[2];
  auto paint = [&](int t) {
    pixels[t].resize(static_cast<size_t>(texW[t]) * texH[t] * 4);
    for (uint8_t& p : pixels[t]) p = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng));
  };
  TextureId texPartial[2], texWhole[2];
  for (int t = 0; t < 2; ++t) {
    paint(t);
    texPartial[t] = skip.CreateTexture(texW[t], texH[t], pixels[t].data());
    texWhole[t] = whole.CreateTexture(texW[t], texH[t], pixels[t].data());
  }
  auto randomPrim = [&] {
    Prim p;
    p.kind = static_cast<Prim::Kind>(std::uniform_int_distribution<int>(0, 4)(rng));
    p.x = uniform(-20, W);
    p.y = uniform(-20, H);
    p.w = uniform(3, 50);
    p.h = uniform(3, 40);
    p.turn = uniform(0.1f, 3.0f);
    p.color = colour(chance(0.4));
    p.corner = colour(chance(0.5));
    p.tex = chance(0.5) ? 1 : 0;
    p.blend = chance(0.3) ? BlendMode::Opaque : BlendMode::Alpha;
    p.clipped = chance(0.3);
    p.clip = ClipRect{static_cast<int>(uniform(0, W / 2)), static_cast<int>(uniform(0, H / 2)),
                      static_cast<int>(uniform(10, W)), static_cast<int>(uniform(10, H))};
    return p;
  };
  std::vector<Prim> prims;
  for (int i = 0; i < 40; ++i) prims.push_back(randomPrim());
  Color32 clear{20, 30, 40, 255};

  std::vector<uint8_t> a, b;
  for (int frame = 0; frame < 300; ++frame) {
    if (frame % 10 != 9) {  // every tenth frame changes nothing
      int changes = std::uniform_int_distribution<int>(1, 3)(rng);
      for (int c = 0; c < changes; ++c) {
        size_t i = std::uniform_int_distribution<size_t>(0, prims.size() - 1)(rng);
        switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
          case 0: case 1:
            prims[i].x += uniform(-3, 3);
            prims[i].y += uniform(-3, 3);
            break;
          case 2: prims[i].color = colour(chance(0.5)); break;
          case 3: std::swap(prims[i], prims[(i + 1) % prims.size()]); break;  // drawing order
          case 4: prims[i].clipped = !prims[i].clipped; break;
          case 5: {
            int t = prims[i].tex;
            paint(t);
            skip.UpdateTexture(texPartial[t], pixels[t].data());
            whole.UpdateTexture(texWhole[t], pixels[t].data());
            break;
          }
          case 6: prims.insert(prims.begin() + static_cast<std::ptrdiff_t>(i), randomPrim()); break;
          case 7:
            if (prims.size() > 10) prims.erase(prims.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
      }
    }
    if (frame == 150) clear = Color32{60, 10, 10, 255};
    DrawPrims(skip, prims, clear, texPartial);
    DrawPrims(whole, prims, clear, texWhole);
    ASSERT_TRUE(partialTarget.backend().ReadPixels(a));
    ASSERT_TRUE(whole.ReadPixels(b));
    ASSERT_EQ(a.size(), b.size());
    if (a != b) {
      size_t at = static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin()) / 4;
      FAIL() << "frame " << frame << ": pixel " << at % W << "," << at / W << " differs";
    }
  }
  // At least every frame that changed nothing was skipped (some changes show nowhere), and most
  // frames drawn were drawn in part.
  EXPECT_GE(skip.framesSkipped(), 30u);
  EXPECT_GT(skip.framesPartial(), skip.framesDrawn() / 2);
}

}  // namespace
