#pragma once
// An impact effect that plays once and goes back to the pool after its own time.
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class ParticleFx;
}

// What a clone copies from its template: the values a prefab or the template's owner set, copied whole.
struct AutoRecSettings {
  float time = 1.f;  // seconds the effect lives (a template value)

  bool operator==(const AutoRecSettings&) const = default;
};

class AutoRec : public eng::ComponentT<AutoRec>, public AutoRecSettings {
 public:
  AutoRec() = default;
  AutoRec(const AutoRec& other) : eng::ComponentT<AutoRec>(other), AutoRecSettings(other) {}

  std::vector<eng::ParticleFx*> Now;

  void LoadFields(const eng::Fields& f) override;
  void OnStart();
  void Show();
  void Rec();

 protected:
  void Awake() override;
};
