#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Fields.h"

namespace eng {

namespace {
std::vector<MeshRenderer*>& Renderers() {
  // Never destroyed: templates cached in other statics are destroyed at exit and unregister here.
  static auto* list = new std::vector<MeshRenderer*>();
  return *list;
}
}  // namespace

MeshRenderer::~MeshRenderer() { OnDisable(); }
const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers(); }
void MeshRenderer::OnEnable() {
  auto& r = Renderers();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void MeshRenderer::OnDisable() {
  auto& r = Renderers();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void MeshRenderer::LoadRendererFields(const Fields& f) {
  color = ReadColorField(f, "color", color);
  lit = f.GetBool("lit", lit);
  sortingLayer = static_cast<int>(f.GetInt("sortingLayer", sortingLayer));
  sortingOffset = f.GetFloat("sortingOffset", sortingOffset);
}

void MeshRenderer::SpriteUvs(const Sprite& s, Vec2 uv[4]) {
  float pw = static_cast<float>(std::max(1, s.image->width())), ph = static_cast<float>(std::max(1, s.image->height()));
  float u0 = s.x / pw, u1 = (s.x + s.width) / pw, vt = s.y / ph, vb = (s.y + s.height) / ph;
  uv[0] = Vec2(u0, vb);
  uv[1] = Vec2(u0, vt);
  uv[2] = Vec2(u1, vt);
  uv[3] = Vec2(u1, vb);
}

Face3D MeshRenderer::BaseFace() const {
  Face3D f;
  f.color = color;
  f.lit = lit;
  f.layer = sortingLayer;
  f.offset = sortingOffset;
  return f;
}

}  // namespace eng
