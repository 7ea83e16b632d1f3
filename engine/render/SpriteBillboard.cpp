/*
 * Turns a sprite into one rectangle spanned by the camera's right and up directions, scaled by its
 * node and shifted by pivot.
 */
#include "engine/render/SpriteBillboard.h"

#include "engine/core/Fields.h"
#include "engine/render/SpriteSource.h"

namespace eng {

SpritePtr SpriteBillboard::sprite() const {
  // A name that found nothing is looked up again on the next call, so a sprite that becomes
  // available later still appears.
  if (!sprite_ && !spriteName_.empty()) sprite_ = SpriteSource::Find(spriteName_);
  return sprite_;
}

void SpriteBillboard::SetSpriteName(const std::string& name) {
  spriteName_ = name;
  sprite_ = name.empty() ? nullptr : SpriteSource::Find(name);
}

void SpriteBillboard::CollectFaces(const RenderView& view, std::vector<Face3D>& out) const {
  if (!node()) return;
  SpritePtr s = sprite();
  Vec2 sz = size;
  // One side at zero or below replaces both: 200 x 100 pixels at 100 per unit become 2 x 1.
  if ((sz.x <= 0.f || sz.y <= 0.f) && s && s->pixelsPerUnit > 0.f)
    sz = Vec2(static_cast<float>(s->width), static_cast<float>(s->height)) / s->pixelsPerUnit;
  if (sz.x <= 0.f || sz.y <= 0.f) return;
  Vec3 ls = node()->lossyScale();
  sz *= Vec2(ls.x, ls.y);
  Vec3 o = node()->position();
  Vec3 r = view.right * sz.x, u = view.up * sz.y;
  // A pivot of 0.5, 0.5 centres the rectangle on the node; 0, 0 puts its bottom-left corner there.
  Vec3 bl = o - r * pivot.x - u * pivot.y;
  Face3D f = BaseFace();
  f.p[0] = bl;
  f.p[1] = bl + u;
  f.p[2] = bl + u + r;
  f.p[3] = bl + r;
  f.normal = -view.forward;
  f.doubleSided = true;
  if (s && s->image) {
    f.image = s->image;
    SpriteUvs(*s, f.uv);
  }
  out.push_back(f);
}

void SpriteBillboard::LoadFields(const Fields& f) {
  LoadRendererFields(f);
  size = f.GetVec2("size", size);
  pivot = f.GetVec2("pivot", pivot);
  if (f.Has("sprite")) SetSpriteName(f.GetString("sprite", ""));
}

}  // namespace eng
