/*
 * Keeps a record of floors for each world's building and moves the current world's unlock mark as
 * floors are bought. Init fixes the world, finds the floor nodes, reads the saved mark and then
 * starts the floor controllers; the order matters, since LoadModel needs both the nodes and level.
 * Worlds count from 1 and floors from 0, so world w sits at roadMsgSums[w - 1]. Later LevelUp
 * advances the mark and gives the floors new states, while FightOnScreen keeps its rectangles
 * until something they depend on changes.
 */
#include "battle/RoadMgr.h"

#include "base/CurrentWorld.h"
#include "base/LocalSave.h"
#include "base/Send.h"
#include "battle/BackGroundMgr.h"
#include "battle/BattleLinks.h"
#include "battle/RoadControl.h"
#include "battle/RoadLockUI.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/text/NumText.h"
#include "engine/time/Time.h"
#include "engine/ui/UiLayout.h"
#include "refdata/RefEnums.h"
#include "sdk/AnalyticsManager.h"

eng::Node* RoadMsgSum::GetPos(int bh) const {
  return bh >= 0 && static_cast<size_t>(bh) < RoadPos.size() ? RoadPos[bh] : nullptr;
}

RoadControl* RoadMsgSum::GetControl(int bh) const {
  return bh >= 0 && static_cast<size_t>(bh) < roadControls.size() ? roadControls[bh] : nullptr;
}

// Writes under the key held in ROADFLV, so LoadData must have built that key for the current world
// first.
void RoadMgr::SetRoadFLV(int value) {
  if (value > RoadFLVMax) return;
  m_RoadFLV = value;
  LocalSave::SetInt(ROADFLV, value);
}

void RoadMgr::Init() {
  level = CurrentWorld::GameLv();
  InitModel();
  LoadData();
  LoadModel();
  SetUIRotate();
}

void RoadMgr::InitModel() {
  const int worlds = CurrentWorld::kWorlds;
  while (static_cast<int>(roadMsgSums.size()) < worlds) {
    int g = static_cast<int>(roadMsgSums.size()) + 1;
    // The record is added before the lookups, so a world without RoadOne still counts and the loop
    // ends; its floor list just stays empty. A second call finds the list full and adds nothing.
    roadMsgSums.emplace_back(g);
    const auto& roadF = BackGroundMgr::Instance()->RoadF;
    F = static_cast<size_t>(g - 1) < roadF.size() ? roadF[g - 1] : nullptr;
    eng::Node* one = F ? F->Find("RoadOne") : nullptr;
    if (!one) {
      eng::Log::Error("RoadMgr: building " + std::to_string(g) + " has no house/RoadF/RoadOne");
      continue;
    }
    std::vector<eng::Node*> pos;
    for (const auto& child : one->children()) pos.push_back(child.get());
    roadMsgSums.back().SetPos(std::move(pos));
  }
}

void RoadMgr::LoadData() {
  ROADFLV = LocalSave::WorldKey(ROADFLV_, level);
  m_RoadFLV = LocalSave::GetIntInRange(ROADFLV, -1, -1, 9);
}

// The mark is the highest floor bought, -1 for none. In the current world a mark of 2 gives UnLock
// for floors 0 to 2, Lock for floor 3, the next on offer, and None above it. Other worlds have no
// such next floor, only the two UnShow states.
LockCdt RoadMgr::StateOf(int bh, int mark, bool currentWorld) {
  if (currentWorld) {
    if (bh <= mark) return LockCdt::UnLock;
    if (bh == mark + 1) return LockCdt::Lock;
    return LockCdt::None;
  }
  return bh <= mark ? LockCdt::UnShowUnLock : LockCdt::UnShowLock;
}

void RoadMgr::LoadModel() {
  for (auto& sum : roadMsgSums) {
    int g = sum.level;
    // Each world's mark is read from its own key, because m_RoadFLV holds only the current
    // world's.
    int n = LocalSave::GetIntInRange(LocalSave::WorldKey(ROADFLV_, g), -1, -1, 9);
    std::vector<RoadControl*> controls;
    for (int bh = 0; bh < 10; ++bh) {
      eng::Node* pos = sum.GetPos(bh);
      RoadControl* road = pos ? pos->GetComponent<RoadControl>() : nullptr;
      if (!road) {
        eng::Log::Error("RoadMgr: floor " + std::to_string(bh) + " of building " + std::to_string(g) +
                        " has no RoadControl");
        // A null entry holds the place, so that the index in the list remains the floor number.
        controls.push_back(nullptr);
        continue;
      }
      road->OnStart(bh, StateOf(bh, n, g == level), g);
      controls.push_back(road);
    }
    sum.SetControl(std::move(controls));
  }
  // Runs once the lists are stored: on a first load a floor cannot reach its neighbours through
  // GetLastRoadControl or GetNextRoadControl before that.
  RoadControlsChangeBattle();
}

void RoadMgr::Clear() {
  for (auto& sum : roadMsgSums)
    for (RoadControl* road : sum.roadControls)
      if (road) road->Clear();
}

bool RoadMgr::FloorOpenInAnyWorld(int bh) const {
  for (const auto& sum : roadMsgSums) {
    if (bh < 0 || static_cast<size_t>(bh) >= sum.roadControls.size()) continue;
    const RoadControl* road = sum.roadControls[bh];
    if (road && (road->lockCdt == LockCdt::UnLock || road->lockCdt == LockCdt::UnShowUnLock)) return true;
  }
  return false;
}

void RoadMgr::ApplyCEOFactors() {
  for (auto& sum : roadMsgSums)
    for (RoadControl* road : sum.roadControls)
      if (road && road->roadLockUI) road->roadLockUI->ApplyCEOFactor();
}

RoadMsgSum* RoadMgr::Current() {
  return level >= 1 && static_cast<size_t>(level) <= roadMsgSums.size() ? &roadMsgSums[level - 1] : nullptr;
}

const RoadMsgSum* RoadMgr::Current() const {
  return level >= 1 && static_cast<size_t>(level) <= roadMsgSums.size() ? &roadMsgSums[level - 1] : nullptr;
}

void RoadMgr::SetUIRotate() {
  if (RoadMsgSum* sum = Current())
    for (RoadControl* road : sum->roadControls)
      if (road) road->SetUIRotate();
}

const std::vector<eng::Rect>& RoadMgr::FightOnScreen() {
  // The fight stands still on the screen until the camera moves, the screen changes size, a floor
  // opens or the world changes.
  eng::Camera* cam = eng::Camera::Main();
  FightKey key{cam ? cam->node()->LocalToWorldMatrix() : eng::Mat4(0.f), eng::UiLayout::ScreenSize(), RoadFLV(),
               level, Current()};
  if (fightMeasured_ && key == fightKey_) return fight_;
  // The flag forces the first measurement even if the key happens to equal a default-built one.
  // The returned reference is to fight_, so the next new measurement overwrites what a caller
  // still holds.
  fightMeasured_ = true;
  fightKey_ = key;
  ++fightVersion_;
  fight_.clear();
  if (RoadMsgSum* sum = Current())
    for (RoadControl* road : sum->roadControls)
      if (road) road->FightOnScreen(fight_);
  return fight_;
}

void RoadMgr::RoadControlsChangeBattle() {
  RoadMsgSum* sum = Current();
  if (!sum) return;
  // Copy: opening doors may not change the list, but a floor's reaction must not invalidate the walk.
  std::vector<RoadControl*> controls = sum->roadControls;
  for (RoadControl* road : controls)
    if (road) road->ChangeBattle();
}

RoadControl* RoadMgr::GetLastRoadControl(int bh) const {
  const RoadMsgSum* sum = Current();
  if (!sum || bh <= 0) return nullptr;
  return sum->GetControl(bh - 1);
}

RoadControl* RoadMgr::GetNextRoadControl(int bh) const {
  const RoadMsgSum* sum = Current();
  if (!sum || bh >= 9) return nullptr;
  return sum->GetControl(bh + 1);
}

void RoadMgr::LevelUp() {
  if (RoadFLV() + 1 <= RoadFLVMax) SetRoadFLV(RoadFLV() + 1);
  // Sent after the mark has moved, with the mark plus one, which is the number of floors owned:
  // buying floor 3 reports 4.
  AnalyticsManager::TrackCustomEvent(
      eng::Format("level:WorldNumber_{0}:NowLevel_{1}", eng::FormatNumber(level, "0000"), RoadFLV() + 1), std::nullopt);
  // A mark of 0 here means the world's first floor.
  if (RoadFLV() == 0) Send::SendMsg(SendType::ShowButton, true);
  RoadMsgSum* sum = Current();
  if (!sum) return;
  for (int bh = 0; bh < 10; ++bh) {
    RoadControl* road = sum->GetControl(bh);
    if (!road) continue;
    // One purchase changes two floors: when the mark goes from 2 to 3, floor 3 turns from Lock to
    // UnLock and floor 4 from None to Lock.
    road->lockCdt = StateOf(bh, RoadFLV(), true);
    road->SetView();
  }
}
