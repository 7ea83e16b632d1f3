/*
 * Turns the node's rectangle into one world-space face, textured once its sprite can be found. A
 * name set before its sprite exists is kept, and sprite() repeats the lookup on each use until it
 * succeeds.
 */
#include "engine/render/MeshQuad.h"

#include "engine/core/Fields.h"
#include "engine/render/SpriteSource.h"

namespace eng {

SpritePtr MeshQuad::sprite() const {
  if (!sprite_ && !spriteName_.empty()) sprite_ = SpriteSource::Find(spriteName_);
  return sprite_;
}

void MeshQuad::SetSpriteName(const std::string& name) {
  spriteName_ = name;
  sprite_ = name.empty() ? nullptr : SpriteSource::Find(name);
}

void MeshQuad::CollectFaces(const RenderView&, std::vector<Face3D>& out) const {
  if (!node()) return;
  Mat4 m = node()->LocalToWorldMatrix();
  Vec2 h = size * 0.5f;
  Face3D f = BaseFace();
  Vec3 l[4] = {{center.x - h.x, center.y - h.y, center.z},
               {center.x - h.x, center.y + h.y, center.z},
               {center.x + h.x, center.y + h.y, center.z},
               {center.x + h.x, center.y - h.y, center.z}};
  for (int k = 0; k < 4; ++k) f.p[k] = Vec3(m * Vec4(l[k], 1.f));
  Vec3 n = glm::cross(f.p[3] - f.p[0], f.p[1] - f.p[0]);
  float len = glm::length(n);
  // A quad scaled to nothing has no direction to face, and dividing by len would give NaN.
  if (len < 1e-12f) return;
  f.normal = n / len;  // the node's -Z side for an unmirrored quad
  // For a unit quad the cross product is (1,0,0) x (0,1,0) = (0,0,1), so this flip is what turns
  // the normal to -Z.
  if (glm::dot(f.normal, Vec3(m * Vec4(0, 0, -1, 0))) < 0.f) f.normal = -f.normal;
  f.doubleSided = doubleSided;
  if (SpritePtr s = sprite(); s && s->image) {
    f.image = s->image;
    SpriteUvs(*s, f.uv);
  }
  out.push_back(f);
}

void MeshQuad::LoadFields(const Fields& f) {
  LoadRendererFields(f);
  size = f.GetVec2("size", size);
  center = f.GetVec3("center", center);
  doubleSided = f.GetBool("doubleSided", doubleSided);
  if (f.Has("sprite")) SetSpriteName(f.GetString("sprite", ""));
}

}  // namespace eng
