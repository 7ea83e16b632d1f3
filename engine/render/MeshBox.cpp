/*
 * Turns a box into world-space quads for the face list. Corners are transformed once, then each
 * face gets an outward normal and is either appended whole or cut into a grid. Loaded fields set
 * the extents and the grid, which are read afresh on each collection.
 */
#include "engine/render/MeshBox.h"

#include <algorithm>

#include "engine/core/Fields.h"

namespace eng {

void MeshBox::CollectFaces(const RenderView&, std::vector<Face3D>& out) const {
  if (!node()) return;
  Mat4 m = node()->LocalToWorldMatrix();
  Vec3 h = size * 0.5f;
  Vec3 corner[8];
  // Bits 0, 1 and 2 of i pick the positive x, y and z side: corner 5 is +x, -y, +z.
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
    // The cross product's sign depends on winding and mirroring scales, so the direction from the
    // box's middle decides which way is outward.
    if (glm::dot(n, c - mid) < 0.f) n = -n;
    f.normal = n;
    // The corner index bits are x, y, z: the bit that changes along an edge names its axis.
    auto axisOf = [](int a, int b) {
      int d = a ^ b;
      return d == 1 ? 0 : d == 2 ? 1 : 2;
    };
    // For face {1, 5, 7, 3}, 1^5 = 4 selects segments.z and 1^3 = 2 selects segments.y. The clamp
    // also prevents division by zero below.
    int su = std::clamp(segments[axisOf(fi[0], fi[1])], 1, 64);
    int sv = std::clamp(segments[axisOf(fi[0], fi[3])], 1, 64);
    if (su == 1 && sv == 1) {
      out.push_back(f);
      continue;
    }
    Vec3 o = f.p[0], du = (f.p[1] - f.p[0]) / static_cast<float>(su), dv = (f.p[3] - f.p[0]) / static_cast<float>(sv);
    for (int i = 0; i < su; ++i)
      for (int j = 0; j < sv; ++j) {
        Face3D piece = f;
        Vec3 b = o + du * static_cast<float>(i) + dv * static_cast<float>(j);
        piece.p[0] = b;
        piece.p[1] = b + du;
        piece.p[2] = b + du + dv;
        piece.p[3] = b + dv;
        out.push_back(piece);
      }
  }
}

void MeshBox::LoadFields(const Fields& f) {
  LoadRendererFields(f);
  size = f.GetVec3("size", size);
  center = f.GetVec3("center", center);
  Vec3 seg = f.GetVec3("segments", Vec3(segments));
  // Fractions are truncated, so 2.9 gives 2; the upper limit of 64 applies only when faces are
  // collected.
  segments = glm::ivec3(std::max(1, static_cast<int>(seg.x)), std::max(1, static_cast<int>(seg.y)),
                        std::max(1, static_cast<int>(seg.z)));
}

}  // namespace eng
