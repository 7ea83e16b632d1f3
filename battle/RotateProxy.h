#pragma once
// Spins its node at a constant rate about its local axes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RotateProxy : public eng::ComponentT<RotateProxy> {
 public:
  eng::Vec3 speed{0.f};  // degrees per second about each local axis (a template value)

  void LoadFields(const eng::Fields& f) override;

 protected:
  void Update() override;
};
