#pragma once
// A lightning arc that travels from an impact to an enemy at a fixed height, then goes back to the pool.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class ParticleFx;
}

class AutoLight : public eng::ComponentT<AutoLight> {
 public:
  AutoLight() = default;
  AutoLight(const AutoLight&) : eng::ComponentT<AutoLight>() {}

  std::vector<eng::ParticleFx*> particleSystems;

  void OnStart(const eng::Vec3& StartPos, const eng::Vec3& EndPos, float time, float upoffset);
  void OnEnd();

 protected:
  void Awake() override;
};
