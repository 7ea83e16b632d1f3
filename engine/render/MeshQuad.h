#pragma once
#include <string>

#include "engine/render/MeshRenderer.h"

namespace eng {

// A rectangle in the node's XY plane, facing -Z (toward a camera that looks along +Z), with an
// optional sprite.
class MeshQuad : public ComponentT<MeshQuad, MeshRenderer> {
 public:
  MeshQuad() { lit = false; }
  Vec2 size{1.f};
  Vec3 center{0.f};
  bool doubleSided = true;
  SpritePtr sprite() const;
  void SetSprite(SpritePtr s) {
    sprite_ = std::move(s);
    spriteName_ = sprite_ ? sprite_->name : "";
  }
  void SetSpriteName(const std::string& name);
  void CollectFaces(const RenderView& view, std::vector<Face3D>& out) const override;
  void LoadFields(const Fields& fields) override;

 private:
  mutable SpritePtr sprite_;
  std::string spriteName_;
};

}  // namespace eng
