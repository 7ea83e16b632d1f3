#pragma once
// Gathers screen polygons into as few backend calls as it can: one batch of triangles per run
// of the same texture, blend and clip; plain upright rectangles as filled rectangles.
#include <vector>

#include "engine/render/Backend2D.h"
#include "engine/render/RenderParts.h"
#include "engine/render/Renderer.h"

namespace eng::render {

class Batcher {
 public:
  Batcher(Backend2D& b, Renderer::Stats& s, const float& w, const float& h)
      : backend(b), stats(s), width(w), height(h) {}

  // A frame begins: the backend has no clip and no batch is open.
  void Reset() {
    backendClipOn = false;
    batchClipOn = false;
    batchTex = 0;
    batchBlend = BlendMode::Alpha;
  }
  // One convex polygon in screen pixels, triangulated as a fan.
  void ApplyClip();
  void Flush();
  static bool IsUprightRect(const ScreenPoly& p);
  void PushVertex(Vec2 p, Vec2 uv, Color32 c);
  static bool UprightTexture(const ScreenPoly& p);
  void Emit(TextureId tex, const ClipRect* clip, const ScreenPoly& polyIn, const Color32* colors, Color32 color);
  // Draws what is gathered and lifts the clip.
  void Finish() {
    Flush();
    backend.SetClip(nullptr);
    backendClipOn = false;
  }

 private:
  Backend2D& backend;
  Renderer::Stats& stats;
  const float& width;
  const float& height;
  std::vector<Vertex2D> verts;
  std::vector<int> indices;
  TextureId batchTex = 0;
  BlendMode batchBlend = BlendMode::Alpha;
  bool batchClipOn = false;
  ClipRect batchClip;
  bool backendClipOn = false;
  ClipRect backendClip;
};

}  // namespace eng::render
