#pragma once
// An impact effect that plays once and goes back to the pool after its own time.
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class ParticleFx;
}

class AutoRec : public eng::ComponentT<AutoRec> {
 public:
  AutoRec() = default;
  AutoRec(const AutoRec& other) : eng::ComponentT<AutoRec>(other), time(other.time) {}

  float time = 1.f;  // seconds the effect lives (a template value)
  std::vector<eng::ParticleFx*> Now;

  void LoadFields(const eng::Fields& f) override;
  void OnStart();
  void Show();
  void Rec();

 protected:
  void Awake() override;
};
