#pragma once
// The scene part of a frame: the camera's sky, then every 3D renderer's faces lit, clipped at the
// near plane, projected and drawn back to front (by sorting layer, then distance; no depth buffer).
#include <vector>

#include "engine/render/Batcher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureCache.h"

namespace eng {
class Camera;
class Scene;
}  // namespace eng

namespace eng::render {

class Pass3D {
 public:
  Pass3D(Backend2D& b, Renderer::Stats& s, const float& w, const float& h, TextureCache& t, Batcher& batch)
      : backend(b), stats(s), width(w), height(h), textures_(t), batcher_(batch) {}

  void DrawBackground(const Camera* cam);
  void Draw3D(const Scene& scene, const Camera& cam);

 private:
  TextureId TextureFor(const PixelImagePtr& img) { return textures_.TextureFor(img); }
  void Emit(TextureId tex, const ClipRect* clip, const ScreenPoly& poly, const Color32* colors, Color32 color) {
    batcher_.Emit(tex, clip, poly, colors, color);
  }

  Backend2D& backend;
  Renderer::Stats& stats;
  const float& width;
  const float& height;
  TextureCache& textures_;
  Batcher& batcher_;
  std::vector<Face3D> faces;
  struct Item {
    int layer;
    float depth;
    int order;
    ScreenPoly poly;
    Color32 color;
    TextureId tex;
  };
  std::vector<Item> items;
};

}  // namespace eng::render
