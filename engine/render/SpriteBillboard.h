#pragma once
#include <string>

#include "engine/render/MeshRenderer.h"

namespace eng {

// A sprite (or a plain rectangle) that always faces the camera, centred on its node by pivot.
// Without a size it takes the sprite's pixels over its pixelsPerUnit.
class SpriteBillboard : public ComponentT<SpriteBillboard, MeshRenderer> {
 public:
  SpriteBillboard() { lit = false; }
  Vec2 size{0.f};
  Vec2 pivot{0.5f, 0.5f};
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
