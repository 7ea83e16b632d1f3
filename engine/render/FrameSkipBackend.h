#pragma once
// A backend in front of another that keeps a frame's drawing until EndFrame and hands on only
// what changed since the frame before: a window showing the same picture frame after frame
// neither draws it again nor presents it.
//
// Where the target keeps its picture between frames (a software surface), only the changed parts
// are drawn again. The frame is kept as shapes (each polygon of a triangle call, each filled
// rectangle, with its texture, blend and clip); a shape that appeared, went, moved or changed
// places in the drawing order marks the tiles it covers, and every shape over the marked tiles is
// drawn again in order, clipped to them: the same pixels as drawing the whole frame. A textured
// upright quad may be drawn as a scaled blit, whose sampling shifts when cut, so the areas drawn
// again always take such a quad whole.
//
// Textures go straight through; each creation or change gives the texture a new version, so a
// shape drawn with a changed texture counts as changed. ForceNextFrame makes the next frame go
// through whole (a window uncovered or resized, a screenshot).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Backend2D.h"

namespace eng {

class FrameSkipBackend : public Backend2D {
 public:
  explicit FrameSkipBackend(Backend2D& inner) : inner_(inner) {}

  int width() const override { return inner_.width(); }
  int height() const override { return inner_.height(); }
  bool isSoftware() const override { return inner_.isSoftware(); }
  bool keepsPicture() const override { return inner_.keepsPicture(); }
  void BeginFrame(Color32 clear) override;
  void BeginPartialFrame() override {}
  void EndFrame() override;
  TextureId CreateTexture(int w, int h, const uint8_t* rgba) override;
  void UpdateTexture(TextureId tex, const uint8_t* rgba) override;
  void DestroyTexture(TextureId tex) override;
  void SetClip(const ClipRect* clip) override;
  void DrawTriangles(TextureId tex, const Vertex2D* vertices, int vertexCount, const int* indices, int indexCount,
                     BlendMode blend) override;
  void FillRect(const ClipRect& rect, Color32 color) override;
  bool ReadPixels(std::vector<uint8_t>& rgba) override { return inner_.ReadPixels(rgba); }

  void ForceNextFrame() { force_ = true; }
  // Frames handed on and frames skipped as unchanged, since the start; of the frames handed on,
  // those drawn again only in part.
  uint64_t framesDrawn() const { return drawn_; }
  uint64_t framesSkipped() const { return skipped_; }
  uint64_t framesPartial() const { return partial_; }
  // The share of the picture's pixels the last frame handed on drew again (1: all of it), and
  // the mean of that over the frames handed on.
  double lastDrawnShare() const { return lastShare_; }
  double meanDrawnShare() const { return drawn_ ? shareSum_ / static_cast<double>(drawn_) : 0.0; }

  // The side of a tile of the picture that a change marks, in pixels.
  static constexpr int kTile = 16;

 private:
  struct Shape {
    uint64_t dataHash = 0;  // of everything but the texture's version
    uint64_t hash = 0;
    TextureId tex = 0;
    uint64_t texVersion = 0;
    BlendMode blend = BlendMode::Alpha;
    bool fill = false;     // a filled rectangle (rect, color) rather than triangles
    bool clipped = false;  // drawn inside clip
    bool upright = false;  // a textured upright quad: never cut by the marked tiles
    ClipRect clip;
    ClipRect rect;
    Color32 color{};
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    ClipRect bounds;  // the pixels it can touch (inside its clip and the picture)
  };
  struct Frame {
    Color32 clear{};
    int w = 0, h = 0;
    std::vector<Shape> shapes;
    std::vector<Vertex2D> vertices;
    std::vector<int> indices;  // each shape's from 0, its first vertex
    void Clear();
  };

  void AddTriangles(TextureId tex, BlendMode blend, const Vertex2D* vertices, int vertexCount, const int* indices,
                    int indexCount);
  void AddShape(Shape s);
  bool SameShape(const Shape& a, const Frame& fa, const Shape& b, const Frame& fb) const;
  // Whether this frame's shapes are the last frame's, in the same order.
  bool SameShapes() const;
  // Marks the tiles of the shapes that differ from the last frame's; false when none differs.
  bool MarkChanges();
  void MarkTiles(const ClipRect& r);
  // The marked tiles as rectangles that do not overlap.
  std::vector<ClipRect> MarkedRects() const;
  // Grows the areas until each upright quad lies wholly inside one or outside all, and no two
  // overlap; false when that does not settle.
  bool TakeQuadsWhole(std::vector<ClipRect>& areas) const;
  void Replay(const ClipRect* area);
  void SetInnerClip(bool on, const ClipRect& clip);

  Backend2D& inner_;
  Frame frame_;     // this frame's shapes
  Frame previous_;  // the last frame handed on
  bool clipped_ = false;
  ClipRect clip_;
  std::unordered_map<TextureId, uint64_t> versions_;
  uint64_t nextVersion_ = 1;
  std::vector<uint8_t> tiles_;  // marked tiles, row by row
  int tilesX_ = 0, tilesY_ = 0;
  // The inner backend's clip while replaying.
  bool innerClipped_ = false;
  ClipRect innerClip_;
  std::vector<Vertex2D> batchVertices_;
  std::vector<int> batchIndices_;
  bool force_ = true;
  uint64_t drawn_ = 0, skipped_ = 0, partial_ = 0;
  double lastShare_ = 1.0;
  double shareSum_ = 0.0;
};

}  // namespace eng
