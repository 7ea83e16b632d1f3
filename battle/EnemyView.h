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

// What a clone copies from its template: the values a prefab or the template's owner set, copied whole.
struct EnemyViewSettings {
  std::vector<std::string> WeaponPaths;
  float maxTime = 2.f;

  bool operator==(const EnemyViewSettings&) const = default;
};

class EnemyView : public eng::ComponentT<EnemyView>, public EnemyViewSettings {
 public:
  EnemyView() = default;
  EnemyView(const EnemyView& other);

  int bh = 0;
  std::string AniStrRun;
  std::string AniStrAttrack;
  std::string AniStrDeath;
  eng::Animator* aniThis = nullptr;
  std::vector<eng::Node*> Weapons;
  EnemyModel::Shown shownParts;
  float nowTime = 0.f;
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
