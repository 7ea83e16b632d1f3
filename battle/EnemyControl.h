#pragma once
// A living enemy on a floor: walks from the floor's start point toward its door, stops at a closed
// door and strikes it, walks out of an open one, and dies when its health reaches zero.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/text/EnumText.h"

namespace eng {
class Animator;
}
class AniProxy;
class RoadControl;

enum class EnemyCdt : int32_t { Ready = 0, FirstGo = 1, Attrack = 2, EndGo = 3, Death = 4 };
inline constexpr eng::EnumName<EnemyCdt> kEnemyCdtNames[] = {{EnemyCdt::Ready, "Ready"},
                                                             {EnemyCdt::FirstGo, "FirstGo"},
                                                             {EnemyCdt::Attrack, "Attrack"},
                                                             {EnemyCdt::EndGo, "EndGo"},
                                                             {EnemyCdt::Death, "Death"}};
constexpr std::span<const eng::EnumName<EnemyCdt>> EnumNames(EnemyCdt) { return kEnemyCdtNames; }

// Model parts shown and animation triggers of a floor's enemy, shared by the living enemy, the
// figure of the exit path and the new-floor window.
struct EnemyModel {
  bool valid = false;
  std::span<const int> parts;
  const char* run = "Run1";
  const char* attack = "Attrack1";
  const char* death = "Death";
  // The parts a figure shows as its last Apply left them (before the first, as its template made them).
  struct Shown {
    bool known = false;
    std::span<const int> parts;
  };
  // The row for floor n in world `world`; an empty row for a floor outside 0 to 9.
  static EnemyModel For(int n, int world);
  // Hides every part but the row's, then shows the row's parts (missing entries are skipped). With
  // `shown` known, only the parts it shows are looked at for hiding; it is left holding the row.
  static EnemyModel Apply(const std::vector<eng::Node*>& weapons, int n, int world, Shown* shown = nullptr);
  // Hides every part (with `shown` known, the parts it shows), leaving it holding none.
  static void HideAll(const std::vector<eng::Node*>& weapons, Shown* shown);
  // The parts of a template by their child paths (nullptr for a missing one).
  static std::vector<eng::Node*> FindParts(const eng::Node* root, const std::vector<std::string>& paths);
};

// What a clone copies from its template: the values a prefab or the template's owner set, copied whole.
struct EnemyControlSettings {
  float maxTime = 10.f;
  float wallOffset = 0.95f;
  float wallYOffset = 1.2f;
  // The template's model parts, by child path below the enemy (a template value).
  std::vector<std::string> WeaponPaths;

  bool operator==(const EnemyControlSettings&) const = default;
};

class EnemyControl : public eng::ComponentT<EnemyControl>, public EnemyControlSettings {
 public:
  EnemyControl() = default;
  EnemyControl(const EnemyControl& other);

  int bh = 0;
  int health = 2;
  EnemyCdt enemyCdt = EnemyCdt::Ready;
  eng::Node* StartPos = nullptr;
  eng::Node* EndPos = nullptr;
  eng::Vec3 StartPosLocal{0.f};
  eng::Vec3 EndPosLocal{0.f};
  float Rate = 0.f;
  float nowTime = 0.f;
  float Initspeed = 1.f;
  float speed = 1.f;
  RoadControl* roadControl = nullptr;
  float InitY = 0.f;
  eng::Animator* AniEnemy = nullptr;
  AniProxy* aniProxy = nullptr;
  std::vector<eng::Node*> Weapons;
  EnemyModel::Shown shownParts;
  std::string AniStrRun;
  std::string AniStrAttrack;
  std::string AniStrDeath;
  bool IsBattle = false;
  int nowNum = 0;

  void LoadFields(const eng::Fields& f) override;

  void OnStart(int _bh, float offsetY, int _health, eng::Node* _StartPos, eng::Node* _EndPos, RoadControl* _roadControl,
               float _speed);
  void LoadData();
  void InitMsg();
  void ClearMsg();
  void SetModel();
  void StartBattle();
  void SetPos();
  void OnceAttrack();
  void OnceAttrackTrue();
  void DirectAttrack(int Damage, bool IsDirect);
  void ClearList();
  void Clear();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void FindWeapons();
};
