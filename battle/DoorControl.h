#pragma once
// A floor's door: opens once, with its animation and smoke.
#include "engine/core/Component.h"

namespace eng {
class Animator;
class ParticleFx;
}  // namespace eng

class DoorControl : public eng::ComponentT<DoorControl> {
 public:
  DoorControl() = default;
  DoorControl(const DoorControl&) : eng::ComponentT<DoorControl>() {}

  eng::Animator* ani = nullptr;
  eng::ParticleFx* Smoke_Attack = nullptr;
  eng::ParticleFx* Smoke_open = nullptr;

  // Opens the door; nothing when it shows open already.
  void OnStart();

 protected:
  void Awake() override;

 private:
  void Find();
};
