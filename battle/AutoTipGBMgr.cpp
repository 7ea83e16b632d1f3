#include "battle/AutoTipGBMgr.h"

#include "base/ObjectPool.h"
#include "base/Singleton.h"
#include "base/Util.h"
#include "battle/AutoRecycleObj.h"
#include "battle/BattleLinks.h"
#include "engine/core/Node.h"

namespace {

struct TipState {
  std::vector<eng::Node*> tip{nullptr};
  std::vector<std::string> objName{"TipBG"};
};

bool s_registered = false;

TipState& State() {
  static TipState state;
  if (!s_registered) {
    s_registered = true;
    // Shared state, so a fresh test world starts with an empty slot.
    SingletonRegistry::AddReset([] {
      State() = TipState{};
      s_registered = false;
    });
  }
  return state;
}

}  // namespace

std::vector<eng::Node*>& AutoTipGBMgr::tip() { return State().tip; }
std::vector<std::string>& AutoTipGBMgr::objName() { return State().objName; }

eng::Node* AutoTipGBMgr::Take(int bh, eng::Node* Father) {
  auto& slots = tip();
  if (bh < 0 || static_cast<size_t>(bh) >= slots.size() || static_cast<size_t>(bh) >= objName().size()) return nullptr;
  if (slots[bh]) return nullptr;
  eng::Node* go = ObjectPool::Instance()->GetGO("Fx", objName()[bh], Father, false);
  slots[bh] = go;
  return go;
}

void AutoTipGBMgr::TipAc(int bh, eng::Node* Father) {
  eng::Node* go = Take(bh, Father);
  if (!go) return;
  // Without its timer the slot would never free again.
  Util::AddMissingComponent<AutoRecycleObj>(go)->OnStart(1.f);
}

void AutoTipGBMgr::TipAc(int bh, const std::string& StrShow, eng::Node* Father) {
  eng::Node* go = Take(bh, Father);
  if (!go) return;
  BattleLinks::SetLabel(go->Find("Text"), StrShow);
  // Without its timer the slot would never free again.
  Util::AddMissingComponent<AutoRecycleObj>(go)->OnStart(1.f);
}
