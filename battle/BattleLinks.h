#pragma once
// Every call the battle makes into parts of the game that are not in this tree yet goes through
// here, so the battle code reads the way it will stay and the hand-over to the real managers is a
// change of this one pair of files. Until a manager is present its answer is the one of a fresh
// game: no CEO hired, no upgrade bought, no boost running.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "frame/Box.h"

namespace eng {
class Fields;
class Node;
}  // namespace eng

#if __has_include("refdata/RefEnums.h")
#include "refdata/RefEnums.h"
#else
#include <cstdint>

#include "progression/MissionType.h"
// Numbers fixed by the saved data and the tables.
enum class AchievementType : int32_t {
  Attrack = 0, Kill = 1, Kill_1 = 2, Kill_2 = 3, Kill_3 = 4, Kill_4 = 5, Kill_5 = 6,
  Kill_6 = 7, Kill_7 = 8, Kill_8 = 9, Kill_9 = 10, Kill_10 = 11,
};
enum class CEOSkillType : int32_t {
  AwayTime = 0, AwayProfit = 1, UpgradePrice1 = 2, UpgradePrice2 = 3, Profits = 4, FactorTime = 5, FloorTime = 6,
};
enum class ProfitType : int32_t {
  WeaponDamage = 0, WeaponAttackSpeed = 1, WeaponSputteringRange = 2, AttackIncome = 3,
  AutoCollectTime = 4, BoostTime = 5, FreeCash = 6,
};
#endif

namespace BattleLinks {

// CEOMgr.GetTypeAddition
float CEOAddition(CEOSkillType type);
// UpgradeMgr.GetProfit
float UpgradeProfit(ProfitType type);
// AutoRewardMgr.BoostOpen / DoubleIncome / SetEndData
bool BoostOpen();
bool DoubleIncome();
void BoostsSetEndData();
// The Speed column of the product table, in table order.
std::vector<float> ProductSpeeds();
// AcNumMgr.ACNum(num, false, 3)
std::string ACNum(double num);
// AnalyticsManager.TrackCustomEvent
void TrackCustomEvent(const std::string& name);
// NewFloorWindow.OpenThis(bh)
void OpenNewFloorWindow(int bh);
// MainWindow.ChangeNewFloor(show)
void ChangeNewFloor(bool show);

// ObjectPool.GetGO(path, moldName, parent, isResetPos): an active clone under parent; nullptr
// (after the loader's error line) when the template is missing.
eng::Node* PoolGet(const std::string& path, const std::string& moldName, eng::Node* parent, bool isResetPos);
// ObjectPool.Recycle(obj, true)
void PoolRecycle(eng::Node* obj);
// The text widget on a node.
void SetLabel(eng::Node* node, const std::string& text);
// Screen position of the main screen's pointer event.
eng::Vec2 PointerPosition(const Box& event);
// A JSON object as fields (config files); nullptr with *error set when the text is not one.
std::unique_ptr<eng::Fields> ParseConfigFields(std::string_view text, std::string* error);

// What the stand-ins answer until the real managers are here (tests set them).
struct Interim {
  float ceoAddition[7] = {};
  float upgradeProfit[7] = {};
  bool boostOpen = false;
  bool doubleIncome = false;
  int endDataCalls = 0;
  std::vector<float> productSpeeds;
  std::vector<int> newFloorWindows;
  std::vector<bool> newFloorOffers;
  // Pool stand-in: templates by name, recycled clones by clone name (oldest first).
  std::map<std::string, std::unique_ptr<eng::Node>> templates;
  std::map<std::string, std::vector<eng::Node*>> pooled;
  std::map<const eng::Node*, std::string> labels;
};
Interim& interim();
void ResetInterim();

}  // namespace BattleLinks
