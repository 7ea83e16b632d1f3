#pragma once
// Battle templates built in code, with every child the battle looks up, handed to the pool; and a
// fixture that starts the whole world lifecycle on them.
#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"

namespace eng {
class Node;
}
class RoadControl;

namespace fgtest {

// Builds "BackGround1/2", "EnemyDot_1/2", "EnemyEnd_1/2", "Bullet_0".."Bullet_4", the impact
// effects, the lightning, "money", "TipBG" and "Camera", and hands them to the pool as its
// loaded templates. The caller keeps them alive.
std::vector<std::unique_ptr<eng::Node>> BuildBattleTemplates();

// One floor with its weapon set (five models), doors, panels and enemy lane.
std::unique_ptr<eng::Node> MakeFloorTemplate();

class BattleWorldTest : public BattleTest {
 protected:
  void SetUp() override;
  // Starts the world lifecycle (LevelMgr.Init) in the stored world.
  void StartGame();
  // Unlocks floors 0..n of the current world as a paying player would (money is given first).
  void UnlockFloors(int n);
  RoadControl* Floor(int bh, int world = 0);
  std::vector<std::unique_ptr<eng::Node>> templates;
};

}  // namespace fgtest
