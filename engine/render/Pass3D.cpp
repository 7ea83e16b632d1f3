/*
 * Paints the sky and turns world-space faces into sorted screen polygons. Sky rows go straight to
 * the backend, while faces go through the batcher. Draw3D gathers faces from the enabled renderers
 * and the effects, drops the hidden ones, lights, clips and projects the rest, and sorts before it
 * emits anything. The faces and items lists are members that are cleared for each call, so their
 * storage is reused.
 */
#include "engine/render/Pass3D.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/FxFaces.h"

namespace eng::render {

void Pass3D::DrawBackground(const Camera* cam) {
  if (!cam || !cam->skyGradient) return;
  // Rows of plain colour: the same gradient as one shaded quad, at a fraction of the cost.
  int h = static_cast<int>(height), w = static_cast<int>(width);
  Color top = cam->skyTop, bottom = cam->skyHorizon;
  int y = 0;
  while (y < h) {
    // Sampled at row centres: with h = 4 the rows take t = 0.125, 0.375, 0.625 and 0.875.
    float t = h > 1 ? (y + 0.5f) / h : 0.f;
    Color32 c = ToColor32(LerpColor(top, bottom, t));
    c.a = 255;
    int y1 = y + 1;
    // Rows of the same colour go in one rectangle.
    while (y1 < h) {
      Color32 n = ToColor32(LerpColor(top, bottom, (y1 + 0.5f) / h));
      n.a = 255;
      if (!(n == c)) break;
      ++y1;
    }
    backend.FillRect(ClipRect{0, y, w, y1 - y}, c);
    ++stats.drawCalls;
    y = y1;
  }
}

void Pass3D::Draw3D(const Scene& scene, const Camera& cam) {
  Vec2 viewport(width, height);
  Mat4 view = cam.WorldToCameraMatrix();
  float f = cam.FocalPixels(viewport);
  // A near plane of 0 becomes 0.001, which keeps the later division by z finite.
  float nearZ = std::max(1e-3f, cam.nearClipPlane);
  float farZ = std::max(nearZ * 2.f, cam.farClipPlane);
  RenderView rv;
  rv.position = cam.node()->position();
  rv.right = cam.node()->right();
  rv.up = cam.node()->up();
  rv.forward = cam.node()->forward();

  Vec3 lightDir = glm::normalize(Vec3(0.4f, -0.8f, 0.45f));
  Color lightColor = Color::White();
  float ambient = 0.55f, diffuse = 0.45f;
  if (const DirectionalLight* l = DirectionalLight::Find(&scene)) {
    lightDir = glm::normalize(l->Direction());
    lightColor = l->color;
    ambient = l->ambient;
    diffuse = l->intensity;
  }

  faces.clear();
  for (MeshRenderer* r : MeshRenderer::All()) {
    Node* n = r->node();
    if (!n || n->scene() != &scene || !r->isActiveAndEnabled()) continue;
    int layerBit = n->layer();
    // A layer outside 0..31 has no bit in the mask, so its node is not culled here.
    if (layerBit >= 0 && layerBit < 32 && !((cam.cullingMask >> layerBit) & 1u)) continue;
    r->CollectFaces(rv, faces);
  }
  CollectFxFaces(scene, rv, faces);

  items.clear();
  int order = 0;
  for (const Face3D& face : faces) {
    // Counted before any face is skipped. It breaks ties in the sort, since std::sort does not
    // keep equal items in order.
    ++order;
    Vec3 c(0.f);
    for (int k = 0; k < face.count; ++k) c += face.p[k];
    c /= static_cast<float>(face.count);
    bool front = glm::dot(face.normal, rv.position - c) > 0.f;
    if (!front && !face.doubleSided) continue;
    Vec3 n = front ? face.normal : -face.normal;
    Color col = face.color;
    if (face.lit) {
      // With the default light, a face turned straight to it gets 0.55 + 0.45 = 1 and one turned
      // away keeps 0.55.
      float k = ambient + diffuse * std::max(0.f, glm::dot(n, -lightDir));
      col = Color(std::min(1.f, col.r * k * lightColor.r), std::min(1.f, col.g * k * lightColor.g),
                  std::min(1.f, col.b * k * lightColor.b), col.a);
    }
    // To camera space, clip at the near plane, project.
    Vec3 vp[kMaxPoly];
    Vec2 uv[kMaxPoly];
    int count = face.count;
    float depth = 0.f;
    bool anyFront = false, anyNear = false;
    for (int k = 0; k < count; ++k) {
      vp[k] = Vec3(view * Vec4(face.p[k], 1.f));
      uv[k] = face.uv[k];
      depth += vp[k].z;
      anyFront = anyFront || vp[k].z >= nearZ;
      anyNear = anyNear || vp[k].z <= farZ;
    }
    // Only a face wholly before the near plane or wholly beyond the far one is dropped; one that
    // crosses the far plane is drawn whole.
    if (!anyFront || !anyNear) continue;
    // Averaged over the unclipped corners, so that clipping does not move the face in the order.
    depth = depth / count + face.offset;
    Vec3 cp[kMaxPoly];
    Vec2 cuv[kMaxPoly];
    int cc = 0;
    for (int k = 0; k < count; ++k) {
      const Vec3& a = vp[k];
      const Vec3& b = vp[(k + 1) % count];
      bool ina = a.z >= nearZ, inb = b.z >= nearZ;
      // Each edge gives its start if that is in front, then its crossing point if the ends differ.
      // A quad with one corner behind the plane becomes 3 + 2 = 5 points. With nearZ = 1, a.z = 3
      // and b.z = -1, t = -2 / -4 = 0.5.
      if (ina && cc < kMaxPoly) {
        cp[cc] = a;
        cuv[cc++] = uv[k];
      }
      if (ina != inb && cc < kMaxPoly) {
        float t = (nearZ - a.z) / (b.z - a.z);
        cp[cc] = a + (b - a) * t;
        cuv[cc++] = uv[k] + (uv[(k + 1) % count] - uv[k]) * t;
      }
    }
    if (cc < 3) continue;
    Item it;
    it.layer = face.layer;
    it.depth = depth;
    it.order = order;
    it.poly.count = cc;
    for (int k = 0; k < cc; ++k) {
      // Camera y points up and screen y down, hence the minus.
      it.poly.p[k] = Vec2(width * 0.5f + cp[k].x / cp[k].z * f, height * 0.5f - cp[k].y / cp[k].z * f);
      it.poly.uv[k] = cuv[k];
    }
    it.color = ToColor32(col);
    it.tex = face.image ? TextureFor(face.image) : 0;
    items.push_back(it);
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
  for (const Item& it : items) {
    Emit(it.tex, nullptr, it.poly, nullptr, it.color);
    ++stats.faces;
  }
}

}  // namespace eng::render
