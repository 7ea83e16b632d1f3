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

  // Enabled renderers of every scene.
  static const std::vector<MeshRenderer*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LoadRendererFields(const Fields& fields);
  Face3D BaseFace() const;
};

// A box centred on its node (plus center), size in the node's units, flat-shaded.
class MeshBox : public ComponentT<MeshBox, MeshRenderer> {
 public:
  Vec3 size{1.f};
  Vec3 center{0.f};
  void CollectFaces(const RenderView& view, std::vector<Face3D>& out) const override;
  void LoadFields(const Fields& fields) override;
};

// A rectangle in the node's XY plane, facing -Z (toward a camera that looks along +Z), with an
// optional sprite.
class MeshQuad : public ComponentT<MeshQuad, MeshRenderer> {
 public:
  MeshQuad() { lit = false; }
  Vec2 size{1.f};
  Vec3 center{0.f};
  bool doubleSided = true;
  SpritePtr sprite() const;
  void SetSprite(SpritePtr s) { sprite_ = std::move(s); spriteName_ = sprite_ ? sprite_->name : ""; }
  void SetSpriteName(const std::string& name);
  void CollectFaces(const RenderView& view, std::vector<Face3D>& out) const override;
  void LoadFields(const Fields& fields) override;

 private:
  mutable SpritePtr sprite_;
  std::string spriteName_;
};

// A sprite (or a plain rectangle) that always faces the camera, centred on its node by pivot.
// Without a size it takes the sprite's pixels over its pixelsPerUnit.
class SpriteBillboard : public ComponentT<SpriteBillboard, MeshRenderer> {
 public:
  SpriteBillboard() { lit = false; }
  Vec2 size{0.f};
  Vec2 pivot{0.5f, 0.5f};
  SpritePtr sprite() const;
  void SetSprite(SpritePtr s) { sprite_ = std::move(s); spriteName_ = sprite_ ? sprite_->name : ""; }
  void SetSpriteName(const std::string& name);
  void CollectFaces(const RenderView& view, std::vector<Face3D>& out) const override;
  void LoadFields(const Fields& fields) override;

 private:
  mutable SpritePtr sprite_;
  std::string spriteName_;
};

// The sun: shines along its node's forward axis. Shade = ambient + intensity * max(0, n . -dir).
// Without one the renderer uses a light from the upper left behind the camera.
class DirectionalLight : public ComponentT<DirectionalLight> {
 public:
  ~DirectionalLight() override;
  Color color = Color::White();
  float intensity = 0.45f;
  float ambient = 0.55f;
  Vec3 Direction() const;
  static DirectionalLight* Find(const Scene* scene);
  void LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
