#pragma once
// One projectile in flight toward a fixed point. On landing it shows the model's impact effect,
// damages the floor's enemies (piercing strip for models 0 and 1, radial splash for 2 to 4) and,
// for the turret's main shot, pays one firing interval of the floor's income.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class ParticleFx;
}
class EnemyControl;
class RoadControl;
class ShotControl;

// What a clone copies from its template: the values a prefab or the template's owner set, copied whole.
struct BulletControlSettings {
  float maxTimeInit = 1.f;
  float Initspeed = 1.f;
  float speed = 1.f;
  float Hight = 100.f;

  bool operator==(const BulletControlSettings&) const = default;
};

class BulletControl : public eng::ComponentT<BulletControl>, public BulletControlSettings {
 public:
  BulletControl() = default;
  // A clone starts idle: the references point into the source tree.
  BulletControl(const BulletControl& other);

  int bh = 0;
  ShotControl* shotControl = nullptr;
  RoadControl* roadControl = nullptr;
  float Rate = 0.f;
  float nowTime = 0.f;
  float maxTime = 1.f;
  bool IsBattle = false;
  float MinLen = 0.f;
  float MaxLen = 0.f;
  float NowLen = 0.f;
  std::vector<eng::ParticleFx*> FxPar;
  eng::Node* BulletF = nullptr;
  eng::Vec3 FinallyPos{0.f};
  float profitTime = 0.f;
  bool showFlyMoney = false;
  int weaponlv = 0;
  bool DirectDamage = false;
  eng::Vec3 ShowFlyMoneyPos{0.f};
  bool isStopTrack = false;

  void OnStart(int _bh, const eng::Vec3& _EndPos, ShotControl* _shotControl, RoadControl* _roadControl,
               eng::Node* _BulletF, bool _showFlyMoney, float _speed);
  void StartBattle();
  void SetPos();
  void ShowEndFx();
  void SetRearing(int bh);
  void SetSputtering(int bh);
  void ClearList();
  void Clear();
  void StopTrack() {}

 protected:
  void Update() override;

 private:
  // Room kept between landings for the enemies a landing walks and the arcs it draws.
  std::vector<EnemyControl*> hitScratch_;
  std::vector<eng::Vec3> arcScratch_;
};
