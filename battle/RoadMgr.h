#pragma once
// The buildings of every world and their floors: one floor controller per floor, started with its
// lock state, and the unlock mark of the current world (RoadFLV, saved per world).
#include <cstdint>
#include <string>
#include <vector>

#include "base/Singleton.h"
#include "battle/LockCdt.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace eng {
class Node;
}
class RoadControl;

// One world's building: its floor nodes and floor controllers, index = floor.
class RoadMsgSum {
 public:
  explicit RoadMsgSum(int world) : level(world) {}
  int level;
  std::vector<eng::Node*> RoadPos;
  std::vector<RoadControl*> roadControls;

  eng::Node* GetPos(int bh) const;
  RoadControl* GetControl(int bh) const;
  void SetPos(std::vector<eng::Node*> pos) { RoadPos = std::move(pos); }
  void SetControl(std::vector<RoadControl*> controls) { roadControls = std::move(controls); }
  const std::vector<RoadControl*>& GetAllControl() const { return roadControls; }
};

class RoadMgr : public Singleton<RoadMgr> {
 public:
  eng::Node* F = nullptr;
  int level = 0;
  std::string ROADFLV;
  std::string ROADFLV_ = "ROADFLV";
  int m_RoadFLV = -1;
  int RoadFLVMax = 10;
  std::vector<RoadMsgSum> roadMsgSums;

  int RoadFLV() const { return m_RoadFLV; }
  // Values above RoadFLVMax are ignored.
  void SetRoadFLV(int value);

  void Init();
  void InitModel();
  void LoadData();
  void LoadModel();
  void Clear();
  void InitMsg() {}
  void ClearMsg() {}
  void SetUIRotate();
  // The CEO totals are known: building-permit countdowns that started before them take their
  // FloorTime factor now (the world start reaches the floors before the CEOs).
  void ApplyCEOFactors();
  void RoadControlsChangeBattle();
  // The floor below / above in the current world; nullptr past the ends.
  RoadControl* GetLastRoadControl(int bh) const;
  RoadControl* GetNextRoadControl(int bh) const;
  // A floor was bought: the mark advances and every floor of the current world is re-assigned.
  void LevelUp();

  // The fight of every open floor of the current building on the screen now (RoadControl::
  // FightOnScreen), measured again when the camera or the open floors have changed.
  const std::vector<eng::Rect>& FightOnScreen();
  // Changes whenever the fight is measured anew.
  uint64_t FightVersion() {
    FightOnScreen();
    return fightVersion_;
  }

  // Floor index bh is bought in either world (shown or not).
  bool FloorOpenInAnyWorld(int bh) const;

  // The building record of the current world; nullptr before InitModel.
  RoadMsgSum* Current();
  const RoadMsgSum* Current() const;

 private:
  static LockCdt StateOf(int bh, int mark, bool currentWorld);
  struct FightKey {
    eng::Mat4 camera{0.f};
    eng::Vec2 screen{0.f};
    int open = 0;
    int world = 0;
    const RoadMsgSum* building = nullptr;
    bool operator==(const FightKey&) const = default;
  };
  bool fightMeasured_ = false;
  uint64_t fightVersion_ = 0;
  FightKey fightKey_;
  std::vector<eng::Rect> fight_;
};
