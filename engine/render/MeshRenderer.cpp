#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Fields.h"

namespace eng {

namespace {
// The enabled renderers in the order they were enabled. A renderer that is disabled leaves a hole
// (nullptr) where it was, so that enabling and disabling cost the same however many there are;
// the holes are squeezed out, in order, when the list is read or when they are half of it.
struct Registry {
  std::vector<MeshRenderer*> list;
  size_t holes = 0;
};
Registry& Renderers() {
  // Never destroyed: templates cached in other statics are destroyed at exit and unregister here.
  static auto* registry = new Registry();
  return *registry;
}
}  // namespace

MeshRenderer::~MeshRenderer() { OnDisable(); }

const std::vector<MeshRenderer*>& MeshRenderer::All() {
  Registry& r = Renderers();
  if (r.holes) Squeeze();
  return r.list;
}

void MeshRenderer::Squeeze() {
  Registry& r = Renderers();
  size_t out = 0;
  for (MeshRenderer* m : r.list) {
    if (!m) continue;
    m->registryIndex_.value = out;
    r.list[out++] = m;
  }
  r.list.resize(out);
  r.holes = 0;
}

void MeshRenderer::OnEnable() {
  if (registryIndex_.value != RegistryIndex::kNone) return;
  Registry& r = Renderers();
  registryIndex_.value = r.list.size();
  r.list.push_back(this);
}

void MeshRenderer::OnDisable() {
  if (registryIndex_.value == RegistryIndex::kNone) return;
  Registry& r = Renderers();
  r.list[registryIndex_.value] = nullptr;
  registryIndex_.value = RegistryIndex::kNone;
  if (++r.holes > 16 && r.holes * 2 > r.list.size()) Squeeze();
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
