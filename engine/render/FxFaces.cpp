#include "engine/render/FxFaces.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleFx.h"
#include "engine/core/Scene.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979323846f;

Face3D Flat(const Color& c) {
  Face3D f;
  f.color = c;
  f.lit = false;
  f.doubleSided = true;
  f.offset = -0.05f;  // effects sit just in front of what they overlap
  return f;
}

void Quad(std::vector<Face3D>& out, const Color& c, Vec3 a, Vec3 b, Vec3 cc, Vec3 d, Vec3 normal) {
  Face3D f = Flat(c);
  f.p[0] = a;
  f.p[1] = b;
  f.p[2] = cc;
  f.p[3] = d;
  f.count = 4;
  f.normal = normal;
  out.push_back(f);
}

// A thin band from a to b, facing the camera.
void Segment(std::vector<Face3D>& out, const Color& c, Vec3 a, Vec3 b, float width, const RenderView& view) {
  Vec3 dir = b - a;
  if (glm::length(dir) < 1e-6f) return;
  Vec3 side = glm::cross(dir, view.forward);
  if (glm::length(side) < 1e-6f) side = view.right;
  side = glm::normalize(side) * (width * 0.5f);
  Quad(out, c, a - side, a + side, b + side, b - side, -view.forward);
}

// A disc facing the camera, as a fan of quads.
void Disc(std::vector<Face3D>& out, const Color& c, Vec3 centre, float radius, const RenderView& view) {
  const int n = 8;
  for (int i = 0; i < n; i += 2) {
    auto at = [&](int k) {
      float a = 2.f * kPi * static_cast<float>(k) / n;
      return centre + (view.right * std::cos(a) + view.up * std::sin(a)) * radius;
    };
    Quad(out, c, centre, at(i), at(i + 1), at(i + 2), -view.forward);
  }
}

}  // namespace

void FxFaces(const ParticleFx& fx, const RenderView& view, std::vector<Face3D>& out) {
  if (!fx.IsPlaying() || !fx.node()) return;
  const Node* n = fx.node();
  float scale = std::fabs(n->lossyScale().x);
  float size = fx.CurrentSize() * scale;
  if (size <= 1e-4f) return;
  float p = std::clamp(fx.Progress(), 0.f, 1.f);
  Color c(fx.color.x, fx.color.y, fx.color.z, fx.color.w);
  // One-shot effects fade out over their life; looping ones pulse but never vanish.
  c.a *= fx.loop ? 0.75f + 0.25f * std::cos(p * 2.f * kPi) : 1.f - p;
  if (c.a <= 0.02f) return;
  Vec3 o = n->position();
  const std::string& shape = fx.shape;
  if (shape == "ring") {
    // On the ground plane of the effect.
    const int seg = 16;
    float w = std::max(0.04f, size * 0.2f);
    for (int i = 0; i < seg; ++i) {
      float a0 = 2.f * kPi * i / seg, a1 = 2.f * kPi * (i + 1) / seg;
      Vec3 d0(std::cos(a0), 0.f, std::sin(a0)), d1(std::cos(a1), 0.f, std::sin(a1));
      Quad(out, c, o + d0 * size, o + d1 * size, o + d1 * (size - w), o + d0 * (size - w), Vec3(0, 1, 0));
    }
  } else if (shape == "sparks") {
    for (int i = 0; i < 6; ++i) {
      float a = 2.f * kPi * (i + 0.5f * static_cast<float>(fx.cycles() % 2)) / 6.f;
      Vec3 d = view.right * std::cos(a) + view.up * std::sin(a);
      Segment(out, c, o + d * (size * 0.35f), o + d * size, std::max(0.02f, size * 0.12f), view);
    }
  } else if (shape == "bolt") {
    // A jagged line along the effect's forward axis, re-struck every cycle.
    Vec3 fwd = n->forward();
    Vec3 side = glm::cross(fwd, view.forward);
    side = glm::length(side) < 1e-6f ? view.right : glm::normalize(side);
    const int pts = 7;
    Vec3 prev = o - fwd * (size * 0.5f);
    for (int i = 1; i < pts; ++i) {
      float t = static_cast<float>(i) / (pts - 1);
      float jag = i == pts - 1 ? 0.f : std::sin(12.9898f * (i + 3 * fx.cycles()) + 78.233f) * size * 0.12f;
      Vec3 cur = o + fwd * (size * (t - 0.5f)) + side * jag;
      Segment(out, Color(1, 1, 1, c.a), prev, cur, std::max(0.02f, size * 0.03f), view);
      Segment(out, c, prev, cur, std::max(0.05f, size * 0.08f), view);
      prev = cur;
    }
  } else {
    // burst, puff, flare, orb: a disc facing the camera with a bright core for the hot ones.
    Disc(out, c, o, size * 0.5f, view);
    if (shape == "flare" || shape == "burst" || shape == "orb")
      Disc(out, Color(1, 1, 1, c.a * 0.8f), o - view.forward * 0.01f, size * 0.22f, view);
  }
}

void CollectFxFaces(const Scene& scene, const RenderView& view, std::vector<Face3D>& out) {
  for (const ParticleFx* fx : scene.FindComponents<ParticleFx>(false))
    if (fx->isActiveAndEnabled()) FxFaces(*fx, view, out);
}

}  // namespace eng
