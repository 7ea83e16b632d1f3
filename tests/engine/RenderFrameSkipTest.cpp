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
  void BeginFrame(Color32 c) override { calls.push_back("begin " + std::to_string(c.r)); }
  void EndFrame() override { calls.push_back("end"); }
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
  TextureId next = 0;
};

// One frame: a clip, a textured triangle whose last vertex sits at x, a filled rectangle.
void Frame(Backend2D& b, float x, TextureId tex = 0) {
  b.BeginFrame(Color32{7, 0, 0, 255});
  ClipRect clip{1, 2, 30, 40};
  b.SetClip(&clip);
  Vertex2D v[3];
  v[2].x = x;
  int idx[3] = {0, 1, 2};
  b.DrawTriangles(tex, v, 3, idx, 3, BlendMode::Alpha);
  b.SetClip(nullptr);
  b.FillRect(ClipRect{5, 0, 1, 1}, Color32{});
  b.EndFrame();
}

TEST(RenderFrameSkipTest, OnlyAChangedFrameReachesTheScreen) {
  JournalBackend screen;
  FrameSkipBackend skip(screen);
  const std::vector<std::string> drawn = {"begin 7", "clip 30", "tri 0 3 3 x40 i2", "noclip", "fill 5", "end"};
  Frame(skip, 40);
  EXPECT_EQ(screen.calls, drawn);  // the first frame always goes through, replayed in order
  screen.calls.clear();
  Frame(skip, 40);
  Frame(skip, 40);
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_EQ(skip.framesSkipped(), 2u);
  Frame(skip, 41);  // one vertex moved
  EXPECT_EQ(screen.calls.size(), drawn.size());
  EXPECT_EQ(screen.calls[2], "tri 0 3 3 x41 i2");
  screen.calls.clear();
  // A texture changed, the window asked for a redraw, the screen was resized: drawn again.
  TextureId tex = skip.CreateTexture(1, 1, nullptr);
  Frame(skip, 41);
  EXPECT_EQ(screen.calls.size(), drawn.size());
  Frame(skip, 41, tex);
  skip.UpdateTexture(tex, nullptr);
  Frame(skip, 41, tex);
  skip.ForceNextFrame();
  Frame(skip, 41, tex);
  screen.w = 200;
  Frame(skip, 41, tex);
  EXPECT_EQ(screen.calls.size(), 5 * drawn.size());
  Frame(skip, 41, tex);
  EXPECT_EQ(screen.calls.size(), 5 * drawn.size());
  EXPECT_EQ(skip.framesDrawn(), 7u);
  EXPECT_EQ(skip.framesSkipped(), 3u);
}

}  // namespace
