#pragma once
// A floor's weapon set: five turret models, one per band of five floor levels. Only the model of
// the floor's band is shown and fights.
#include <vector>

#include "engine/core/Component.h"

class RoadControl;
class ShotControl;

class WeaponControl : public eng::ComponentT<WeaponControl> {
 public:
  std::vector<eng::Node*> Models;
  std::vector<ShotControl*> shotControls;
  RoadControl* roadControl = nullptr;

  WeaponControl() = default;
  // A clone starts unattached: the lists point into the source tree.
  WeaponControl(const WeaponControl&) : eng::ComponentT<WeaponControl>() {}

  void OnStart(RoadControl* _roadControl);
  // Arms the model of the floor's level, clears and hides the others.
  void SetView();
  // The turret of the floor's current level; nullptr before OnStart.
  ShotControl* GetNowShot() const;
  void Clear();
};
