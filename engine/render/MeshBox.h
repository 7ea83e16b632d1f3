#pragma once
#include "engine/render/MeshRenderer.h"

namespace eng {

// A box centred on its node (plus center), size in the node's units, flat-shaded.
class MeshBox : public ComponentT<MeshBox, MeshRenderer> {
 public:
  Vec3 size{1.f};
  Vec3 center{0.f};
  void CollectFaces(const RenderView& view, std::vector<Face3D>& out) const override;
  void LoadFields(const Fields& fields) override;
};

}  // namespace eng
