#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace eng {

REGISTER_COMPONENT(MeshBox);
REGISTER_COMPONENT(MeshQuad);
REGISTER_COMPONENT(SpriteBillboard);
REGISTER_COMPONENT(DirectionalLight);

namespace {
std::vector<MeshRenderer*>& Renderers() {
  static std::vector<MeshRenderer*> list;
  return list;
}
std::vector<DirectionalLight*>& Lights() {
  static std::vector<DirectionalLight*> list;
  return list;
}
template <class T>
void AddOnce(std::vector<T*>& v, T* p) {
  if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <class T>
void RemoveAll(std::vector<T*>& v, T* p) {
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
void SpriteUvs(const Sprite& s, Vec2 uv[4]) {
  float pw = static_cast<float>(std::max(1, s.image->width())), ph = static_cast<float>(std::max(1, s.image->height()));
  float u0 = s.x / pw, u1 = (s.x + s.width) / pw, vt = s.y / ph, vb = (s.y + s.height) / ph;
  // bottom-left, top-left, top-right, bottom-right
  uv[0] = Vec2(u0, vb);
  uv[1] = Vec2(u0, vt);
  uv[2] = Vec2(u1, vt);
  uv[3] = Vec2(u1, vb);
}
}  // namespace

// ---------------------------------------------------------------- MeshRenderer

MeshRenderer::~MeshRenderer() { RemoveAll(Renderers(), this); }
const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers(); }
void MeshRenderer::OnEnable() { AddOnce(Renderers(), this); }
void MeshRenderer::OnDisable() { RemoveAll(Renderers(), this); }

void MeshRenderer::LoadRendererFields(const Fields& f) {
  color = ReadColorField(f, "color", color);
  lit = f.GetBool("lit", lit);
  sortingLayer = static_cast<int>(f.GetInt("sortingLayer", sortingLayer));
  sortingOffset = f.GetFloat("sortingOffset", sortingOffset);
}

Face3D MeshRenderer::BaseFace() const {
  Face3D f;
  f.color = color;
  f.lit = lit;
  f.layer = sortingLayer;
  f.offset = sortingOffset;
  return f;
}

// ---------------------------------------------------------------- MeshBox

void MeshBox::CollectFaces(const RenderView&, std::vector<Face3D>& out) const {
  if (!node()) return;
  Mat4 m = node()->LocalToWorldMatrix();
  Vec3 h = size * 0.5f;
  Vec3 corner[8];
  for (int i = 0; i < 8; ++i) {
    Vec3 l(center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y), center.z + ((i & 4) ? h.z : -h.z));
    corner[i] = Vec3(m * Vec4(l, 1.f));
  }
  Vec3 mid = Vec3(m * Vec4(center, 1.f));
  // Each face as four corner indices around it.
  static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (auto& fi : kFaces) {
    Face3D f = BaseFace();
    for (int k = 0; k < 4; ++k) f.p[k] = corner[fi[k]];
    Vec3 n = glm::cross(f.p[1] - f.p[0], f.p[3] - f.p[0]);
    float len = glm::length(n);
    if (len < 1e-12f) continue;  // a flat box has no such face
    n /= len;
    Vec3 c = (f.p[0] + f.p[1] + f.p[2] + f.p[3]) * 0.25f;
    if (glm::dot(n, c - mid) < 0.f) n = -n;
    f.normal = n;
    out.push_back(f);
  }
}

void MeshBox::LoadFields(const Fields& f) {
  LoadRendererFields(f);
  size = f.GetVec3("size", size);
  center = f.GetVec3("center", center);
}

// ---------------------------------------------------------------- MeshQuad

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
  Vec3 l[4] = {{center.x - h.x, center.y - h.y, center.z}, {center.x - h.x, center.y + h.y, center.z},
               {center.x + h.x, center.y + h.y, center.z}, {center.x + h.x, center.y - h.y, center.z}};
  for (int k = 0; k < 4; ++k) f.p[k] = Vec3(m * Vec4(l[k], 1.f));
  Vec3 n = glm::cross(f.p[3] - f.p[0], f.p[1] - f.p[0]);
  float len = glm::length(n);
  if (len < 1e-12f) return;
  f.normal = n / len;  // the node's -Z side for an unmirrored quad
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

// ---------------------------------------------------------------- SpriteBillboard

SpritePtr SpriteBillboard::sprite() const {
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
  if ((sz.x <= 0.f || sz.y <= 0.f) && s && s->pixelsPerUnit > 0.f)
    sz = Vec2(static_cast<float>(s->width), static_cast<float>(s->height)) / s->pixelsPerUnit;
  if (sz.x <= 0.f || sz.y <= 0.f) return;
  Vec3 ls = node()->lossyScale();
  sz *= Vec2(ls.x, ls.y);
  Vec3 o = node()->position();
  Vec3 r = view.right * sz.x, u = view.up * sz.y;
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

// ---------------------------------------------------------------- DirectionalLight

DirectionalLight::~DirectionalLight() { RemoveAll(Lights(), this); }
void DirectionalLight::OnEnable() { AddOnce(Lights(), this); }
void DirectionalLight::OnDisable() { RemoveAll(Lights(), this); }

Vec3 DirectionalLight::Direction() const { return node() ? node()->forward() : Vec3(0, -1, 0); }

DirectionalLight* DirectionalLight::Find(const Scene* scene) {
  for (DirectionalLight* l : Lights())
    if (l->node() && l->node()->scene() == scene && l->isActiveAndEnabled()) return l;
  return nullptr;
}

void DirectionalLight::LoadFields(const Fields& f) {
  color = ReadColorField(f, "color", color);
  intensity = f.GetFloat("intensity", intensity);
  ambient = f.GetFloat("ambient", ambient);
}

}  // namespace eng
