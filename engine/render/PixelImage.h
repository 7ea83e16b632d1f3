#pragma once
// An RGBA8 picture in memory: sprite atlases, procedural icons, rasterised labels. The renderer
// uploads it to the backend on first use and again whenever its version changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Color.h"

namespace eng {

class PixelImage {
 public:
  PixelImage(int width, int height, Color32 fill = {0, 0, 0, 0});
  PixelImage(int width, int height, std::vector<uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  const uint8_t* data() const { return pixels_.data(); }
  uint8_t* data() { return pixels_.data(); }
  // Unique for the life of the process; textures are cached by it.
  uint64_t id() const { return id_; }
  // Bumped by every drawing call; bump it yourself after writing data() directly.
  uint32_t version() const { return version_; }
  void Touch() { ++version_; }

  Color32 Get(int x, int y) const;
  void Set(int x, int y, Color32 c);
  // Source-over blend of c with the given coverage (0..1) onto the pixel.
  void Blend(int x, int y, Color32 c, float coverage);
  void Fill(Color32 c);

  // ---- procedural drawing (anti-aliased edges; coordinates in pixels, y down, origin top-left)
  void FillRect(float x, float y, float w, float h, Color32 c);
  void FillRoundedRect(float x, float y, float w, float h, float radius, Color32 c);
  void FillCircle(float cx, float cy, float radius, Color32 c);
  void Ring(float cx, float cy, float outerRadius, float innerRadius, Color32 c);
  // A filled pie slice: from startDeg sweeping sweepDeg (0 = up, clockwise positive), between
  // innerRadius (0 for a pie) and outerRadius.
  void FilledArc(float cx, float cy, float outerRadius, float innerRadius, float startDeg, float sweepDeg, Color32 c);
  // A filled convex or concave polygon (even-odd), e.g. a diamond or a star.
  void FillPolygon(const std::vector<float>& xy, Color32 c);
  // A straight line of the given width with round-free square ends.
  void Line(float x0, float y0, float x1, float y1, float width, Color32 c);

 private:
  template <class Coverage>
  void Raster(int x0, int y0, int x1, int y1, Color32 c, Coverage&& coverage);

  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
  uint32_t version_ = 1;
};

using PixelImagePtr = std::shared_ptr<PixelImage>;

}  // namespace eng
