#pragma once
// What the renderer draws through: coloured, optionally textured 2D triangles in window pixels
// (origin top-left, y down), clip rectangles and RGBA textures. One SDL implementation serves
// both a window and an off-screen surface; nothing here names SDL.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace eng {

// The same layout as the SDL vertex, so the SDL backend passes arrays straight through.
struct Vertex2D {
  float x = 0.f, y = 0.f;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0.f, v = 0.f;
};

using TextureId = uint32_t;  // 0: no texture (plain colour)

// Opaque geometry overwrites what is below (much faster on the software surface); Alpha blends
// source over.
enum class BlendMode { Alpha, Opaque };

struct ClipRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ClipRect&) const = default;
};

class Backend2D {
 public:
  virtual ~Backend2D() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // True for the deterministic software surface.
  virtual bool isSoftware() const = 0;

  virtual void BeginFrame(Color32 clear) = 0;
  virtual void EndFrame() = 0;  // presents a window, flushes a surface
  // True when the picture stays on the target from one frame to the next (a software surface):
  // a frame may then begin with BeginPartialFrame and draw only where the picture changes.
  virtual bool keepsPicture() const { return false; }
  // Begins a frame that draws over the last frame's picture instead of clearing it (no clip).
  virtual void BeginPartialFrame() {}
  // Ends a frame that drew only inside these areas: a window need show no more than them.
  virtual void EndPartialFrame(const std::vector<ClipRect>& areas) {
    (void)areas;
    EndFrame();
  }

  // Textures from RGBA8 pixels (rows top-down, no padding). Returns 0 on failure.
  virtual TextureId CreateTexture(int w, int h, const uint8_t* rgba) = 0;
  virtual void UpdateTexture(TextureId tex, const uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId tex) = 0;

  // nullptr: no clipping.
  virtual void SetClip(const ClipRect* clip) = 0;
  // Triangles; texture colours are multiplied by the vertex colours.
  virtual void DrawTriangles(TextureId tex, const Vertex2D* vertices, int vertexCount, const int* indices,
                             int indexCount, BlendMode blend) = 0;
  // A plain rectangle of whole pixels; blended when the colour is not opaque.
  virtual void FillRect(const ClipRect& rect, Color32 color) = 0;

  // The picture drawn so far, RGBA8, width * height * 4 bytes, rows top-down.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba) = 0;
};

// Writes RGBA8 pixels as a PNG file; false (with a log line naming the path) on failure.
bool SavePngFile(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace eng
