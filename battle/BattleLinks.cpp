#include "battle/BattleLinks.h"

#include "engine/core/Node.h"
#include "frame/Singleton.h"

namespace BattleLinks {

namespace {
bool s_registered = false;
}

Interim& interim() {
  static Interim state;
  if (!s_registered) {
    s_registered = true;
    // A fresh test world starts from a fresh game.
    SingletonRegistry::AddReset([] {
      ResetInterim();
      s_registered = false;
    });
  }
  return state;
}

void ResetInterim() { interim() = Interim{}; }

float CEOAddition(CEOSkillType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < 7 ? interim().ceoAddition[i] : 0.f;
}

float UpgradeProfit(ProfitType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < 7 ? interim().upgradeProfit[i] : 0.f;
}

bool BoostOpen() { return interim().boostOpen; }
bool DoubleIncome() { return interim().doubleIncome; }
void BoostsSetEndData() { ++interim().endDataCalls; }

void OpenNewFloorWindow(int bh) { interim().newFloorWindows.push_back(bh); }

void ChangeNewFloor(bool show) { interim().newFloorOffers.push_back(show); }

void SetLabel(eng::Node* node, const std::string& text) {
  if (node) interim().labels[node] = text;
}

eng::Vec2 PointerPosition(const Box& event) {
  if (const auto* v = event.Ptr<eng::Vec2>()) return *v;
  if (const auto* v = event.Ptr<eng::Vec3>()) return eng::Vec2(*v);
  return eng::Vec2(0.f);
}

}  // namespace BattleLinks
