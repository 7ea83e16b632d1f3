#pragma once
#include "engine/render/MeshRenderer.h"

namespace eng {

// A box centred on its node (plus center), size in the node's units, flat-shaded.
// segments cuts each face into that many pieces along x, y and z: a big box (a tower, a long
// slab) then sorts piece by piece against the smaller things around it.
class MeshBox : public ComponentT<MeshBox, MeshRenderer> {
 public:
  Vec3 size{1.f};
  Vec3 center{0.f};
  glm::ivec3 segments{1, 1, 1};
  void CollectFaces(const RenderView& view, std::vector<Face3D>& out) const override;
  void LoadFields(const Fields& fields) override;
};

}  // namespace eng
