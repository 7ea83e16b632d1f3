#pragma once
// One floor's battle: spawns enemies, offers the turrets the closest enemy in range, pays the
// floor's income when a main shot lands, keeps level, reset count, threat and door saved, opens the
// door, and owns the floor's two panels and its weapon set.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/LockCdt.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/text/EnumText.h"
#include "engine/ui/UiRect.h"

class DoorControl;
class EnemyControl;
class RoadLockUI;
class RoadUI;
class WeaponControl;

// Door state.
enum class WallCdt : int32_t { Have = 0, None = 1 };
inline constexpr eng::EnumName<WallCdt> kWallCdtNames[] = {{WallCdt::Have, "Have"}, {WallCdt::None, "None"}};
constexpr std::span<const eng::EnumName<WallCdt>> EnumNames(WallCdt) { return kWallCdtNames; }

// What a clone copies from its template: the values a prefab or the template's owner set, copied whole.
struct RoadControlSettings {
  int bh = 0;
  // World of the building this floor belongs to: its saved values, door model and layout. The
  // floors of the other world's building keep their own levels, so the income of all worlds
  // counts each floor as its own world saved it.
  int level = 0;
  int RoadLvMax = 25;
  float maxTime = 5.f;
  float maxTimeInit = 7.f;
  float minTimeInit = 2.f;
  float speed = 1.f;
  float StartPosOffset = 15.f;

  bool operator==(const RoadControlSettings&) const = default;
};

class RoadControl : public eng::ComponentT<RoadControl>, public RoadControlSettings {
 public:
  RoadControl();
  RoadControl(const RoadControl& other);
  ~RoadControl() override;

  std::string WALLCDT;
  std::string WALLCDT_ = "WALLCDT";
  WallCdt m_wallCdt = WallCdt::Have;
  std::string ROADLV;
  std::string ROADLV_ = "ROADLV";
  int m_RoadLV = 1;
  std::string THREATLEVEL;
  std::string THREATLEVEL_ = "THREATLEVEL";
  int m_ThreatLevel = 0;
  int MinThreatLevel = 0;
  std::string RESET;
  std::string RESET_ = "RESET";
  int m_ReSet = 0;
  std::vector<eng::Node*> DoorModel;
  std::vector<DoorControl*> doorControls;
  eng::Node* NowDoor = nullptr;
  DoorControl* NowDoorControl = nullptr;
  LockCdt lockCdt = LockCdt::None;
  eng::Node* WeaponF = nullptr;
  eng::Node* TransUI = nullptr;
  eng::Node* TransLockUI = nullptr;
  // What the last SetUIRotate gave a panel: turning it again to the same camera, under the same
  // parent turn, from the same local turn would give it that same local turn.
  struct UiFacing {
    eng::Node* node = nullptr;
    eng::Quat camera, parent, local;
  };
  UiFacing uiFacing[2];
  // Where a panel's holder stands on its floor and the panel's own scale at rest (a level-up
  // pulse swells the level panel for a moment, and it keeps its place while it does); the camera,
  // the screen's and the fight's versions at its last fitting, and the frame they were last read.
  struct PanelFit {
    bool measured = false;
    eng::Vec3 home{0.f};
    eng::Vec3 rest{0.f};
    bool fitted = false;
    eng::Mat4 camera{0.f};
    uint64_t room = 0;
    uint64_t fight = 0;
    int64_t frame = -1;
  };
  PanelFit panelFit[2];
  std::unique_ptr<RoadUI> roadUI;
  std::unique_ptr<RoadLockUI> roadLockUI;
  WeaponControl* weaponControl = nullptr;
  eng::Node* EnemyStartPos = nullptr;
  eng::Node* EnemyEndPos = nullptr;
  std::vector<EnemyControl*> enemyControls;
  eng::Node* EnemyDotF = nullptr;
  eng::Node* FlyMoneyF = nullptr;
  bool IsBattle = false;
  float nowTime = 0.f;

  // ---- saved properties (setters store at once)
  WallCdt wallCdt() const { return m_wallCdt; }
  void SetWallCdt(WallCdt value);
  int RoadLV() const { return m_RoadLV; }
  // Ignores values above RoadLvMax; at RoadLvMax refreshes the level-up panel first.
  void SetRoadLV(int value);
  int ThreatLevel() const { return m_ThreatLevel; }
  void SetThreatLevel(int value);
  int ReSet() const { return m_ReSet; }
  void SetReSet(int value);

  // Starts a floor of the current world's building.
  void OnStart(int _bh, LockCdt _lockCdt);
  // Starts a floor of world `world`'s building (the floor manager starts every floor of both).
  void OnStart(int _bh, LockCdt _lockCdt, int world);
  void LoadData();
  void SetUI();
  void SetModel();
  void SetView();
  // Unlocks the floor after the player paid.
  void Show();
  void ChangeBattle();
  void OpenDoor();
  void LevelUp();
  void ReSetThis();
  void AddThreat(int Grade);
  void DecreaseThreat(int Grade);
  // Strikes on a closed door do nothing: enemies wait there until killed or the door opens. (The
  // strikes come from the enemies' attack animation, which a run that never draws does not play:
  // a strike that did something would need timing of its own there.)
  void WallDamage(int damage);
  void GetOneEnemyDot();
  EnemyControl* GetClosetEnemy(const eng::Vec3& Pos) const;
  void ShowFlyMoney(const eng::Vec3& Pos, float OnceTime);
  // Turns both panels to face the camera, and shows each only where the screen has room for it
  // whole and it hides no floor's fight (panels of floors far from the view run under the
  // screen's buttons, off its edges and, seen from above, over the lanes below them): a panel
  // that would cover a fight moves further out along its floor, and hides when that is no help.
  void SetUIRotate();
  // Where the floor's fight is on the screen now (screen pixels, y down): its lane, from the start
  // to the end point across the spawn band and an enemy tall, and its turret with the reach of
  // every model at any turn. Nothing while the floor is not open or behind the camera.
  void FightOnScreen(std::vector<eng::Rect>& out);
  // How tall the tallest enemy (a boss with its helmet) stands over its floor, in floor units.
  static constexpr float kEnemyTall = 6.5f;
  void Clear();

 protected:
  void Update() override;

 private:
  void FitPanel(eng::Node* holder, eng::Node* panel, PanelFit& fit);
  // The turrets' reach around the weapon holder's axis, in its units: radius, lowest and highest
  // point of every model at rest (measured once).
  bool reachMeasured_ = false;
  float reachRadius_ = 0.f, reachLow_ = 0.f, reachHigh_ = 0.f;
};
