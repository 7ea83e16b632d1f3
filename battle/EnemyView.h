#pragma once
// The figure the building view shows in an enemy's place: a dying one (death animation, then gone
// after two seconds) or an escaped one walking off along the exit path.
#include <string>
#include <vector>

#include "battle/EnemyControl.h"
#include "engine/core/Component.h"

namespace eng {
class Animator;
}

class EnemyView : public eng::ComponentT<EnemyView> {
 public:
  EnemyView() = default;
  EnemyView(const EnemyView& other);

  int bh = 0;
  std::string AniStrRun;
  std::string AniStrAttrack;
  std::string AniStrDeath;
  eng::Animator* aniThis = nullptr;
  std::vector<std::string> WeaponPaths;
  std::vector<eng::Node*> Weapons;
  float nowTime = 0.f;
  float maxTime = 2.f;
  bool IsDeath = false;

  void LoadFields(const eng::Fields& f) override;

  void OnStart(EnemyCdt enemyCdt, int _bh);
  void Clear();
  void ClearList();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void FindWeapons();
};
