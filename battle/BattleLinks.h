#pragma once
// Every call the battle makes into parts of the game that are not in this tree yet goes through
// here, so the battle code reads the way it will stay and the hand-over to the real managers is a
// change of this one pair of files. Until a manager is present its answer is the one of a fresh
// game: no CEO hired, no upgrade bought, no boost running.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "frame/Box.h"
#include "refdata/RefEnums.h"

namespace eng {
class Node;
}

namespace BattleLinks {

// CEOMgr.GetTypeAddition
float CEOAddition(CEOSkillType type);
// UpgradeMgr.GetProfit
float UpgradeProfit(ProfitType type);
// AutoRewardMgr.BoostOpen / DoubleIncome / SetEndData
bool BoostOpen();
bool DoubleIncome();
void BoostsSetEndData();
// NewFloorWindow.OpenThis(bh)
void OpenNewFloorWindow(int bh);
// MainWindow.ChangeNewFloor(show)
void ChangeNewFloor(bool show);

// The text widget on a node.
void SetLabel(eng::Node* node, const std::string& text);
// Screen position of the main screen's pointer event.
eng::Vec2 PointerPosition(const Box& event);

// What the stand-ins answer until the real managers are here (tests set them).
struct Interim {
  float ceoAddition[7] = {};
  float upgradeProfit[7] = {};
  bool boostOpen = false;
  bool doubleIncome = false;
  int endDataCalls = 0;
  std::vector<int> newFloorWindows;
  std::vector<bool> newFloorOffers;
  std::map<const eng::Node*, std::string> labels;
};
Interim& interim();
void ResetInterim();

}  // namespace BattleLinks
