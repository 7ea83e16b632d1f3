#pragma once
// Base of the simple 3D renderers (MeshBox, MeshQuad, SpriteBillboard): a colour, whether the
// directional light shades it, and its place in the back-to-front order. There is no depth
// buffer: faces are drawn farthest first, lower sortingLayer values before higher ones whatever
// the distance (give big ground pieces a low layer), and sortingOffset pushes a renderer back
// (positive) or forward (negative) by that many units in the distance order.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace eng {

class Scene;

// What a renderer hands the renderer for one frame: world-space faces.
struct Face3D {
  Vec3 p[4];
  Vec2 uv[4];  // page coordinates when textured
  int count = 4;
  Vec3 normal{0.f, 0.f, -1.f};  // outward, unit
  Color color = Color::White();
  PixelImagePtr image;  // nullptr: plain colour
  bool lit = true;
  bool doubleSided = false;
  int layer = 0;
  float offset = 0.f;
};

struct RenderView {
  Vec3 position{0.f};
  Vec3 right{1.f, 0.f, 0.f};
  Vec3 up{0.f, 1.f, 0.f};
  Vec3 forward{0.f, 0.f, 1.f};
};

class MeshRenderer : public Component {
 public:
  ~MeshRenderer() override;
  Color color = Color::White();
  bool lit = true;
  int sortingLayer = 0;
  float sortingOffset = 0.f;

  virtual void CollectFaces(const RenderView& view, std::vector<Face3D>& out) const = 0;

  // Enabled renderers of every scene, in the order they were enabled.
  static const std::vector<MeshRenderer*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LoadRendererFields(const Fields& fields);
  Face3D BaseFace() const;
  // Texture coordinates of a sprite's corners: bottom-left, top-left, top-right, bottom-right.
  static void SpriteUvs(const Sprite& s, Vec2 uv[4]);

 private:
  // Where this renderer is in the list of enabled ones; a copy starts outside it.
  struct RegistryIndex {
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t value = kNone;
    RegistryIndex() = default;
    RegistryIndex(const RegistryIndex&) {}
    RegistryIndex& operator=(const RegistryIndex&) { return *this; }
  };
  static void Squeeze();
  RegistryIndex registryIndex_;
};

}  // namespace eng
