#pragma once
// One turret model. On a fixed interval it asks its floor for the closest enemy in range, turns to
// it and fires at the spot where the enemy stood, plus side shots for models that scatter.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {
class ParticleFx;
}
class BulletControl;
class EnemyControl;
class RoadControl;

// What a clone copies from its template: the values a prefab or the template's owner set, copied whole.
struct ShotControlSettings {
  int bh = 0;
  float maxTime = 3.f;
  // Clock rate of this frame and its base: the attack-speed upgrade's rate (CulMgr), doubled
  // under the speed boost.
  float speed = 1.f;
  float Initspeed = 1.f;
  float LookTime = 0.5f;
  int BulletMax = 4;

  bool operator==(const ShotControlSettings&) const = default;
};

class ShotControl : public eng::ComponentT<ShotControl>, public ShotControlSettings {
 public:
  ShotControl() = default;
  // A clone starts unattached: the node lists point into the source tree.
  ShotControl(const ShotControl& other);

  eng::Node* Turret = nullptr;
  eng::Node* BulletF = nullptr;
  std::vector<eng::Node*> BulletFs;
  bool IsBattle = false;
  float nowTime = 0.f;
  RoadControl* roadControl = nullptr;
  std::vector<BulletControl*> bulletControls;
  eng::TweenHandle LookTween;
  std::vector<eng::ParticleFx*> BulletPar;
  std::vector<eng::ParticleFx*> BulletPars1;
  std::vector<eng::ParticleFx*> BulletPars2;
  std::vector<eng::ParticleFx*> BulletPars3;
  eng::Node* ShowModelFx = nullptr;
  std::vector<eng::Node*> ShowModelFxChild;
  bool IsRotateBarrel = false;
  int BulletNow = 0;
  float DamagePerSecond = 0.f;

  void OnStart(int _bh, RoadControl* _roadControl);
  void StartBattle();
  // Finds the model's parts, sets the firing interval and the damage-per-second figure.
  void SetView(int Grade);
  void OnceShot(float shotTime);
  void LookView(bool active);
  void TrueShot(EnemyControl* enemyControl, const eng::Vec3& Endpos, float shotTime);
  void AddBullet(int model, float nowtime, const eng::Vec3& Endpos, bool showFlyMoney);
  void Clear();

 protected:
  void Update() override;

 private:
  int WeaponLevel() const;
};
