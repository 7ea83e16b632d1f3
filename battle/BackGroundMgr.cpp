/*
 * Shows the current world's building and turns the camera around it from one number, DragNow, a
 * view position from 0 to 1. Pointer messages store positions and the drag flag; the fixed step
 * turns them into DragNow, and FrameView brings the holder's angle and the camera's height to it.
 * Init sets the level, the drag width and the message handlers that the rest relies on. Escaped
 * enemies appear as pooled figures walking four legs of points, the end of each leg's tween
 * starting the next step, and Clear kills those tweens before it clears the figures.
 */
#include "battle/BackGroundMgr.h"

#include <algorithm>
#include <memory>

#include "base/CurrentWorld.h"
#include "base/ObjectPool.h"
#include "base/Send.h"
#include "battle/BattleLinks.h"
#include "battle/CameraMgr.h"
#include "battle/EnemyView.h"
#include "battle/RoadMgr.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/tween/Tw.h"
#include "progression/AutoRewardMgr.h"

void BackGroundMgr::Init() {
  if (!F.get()) {
    if (eng::Scene* scene = eng::Scene::Current()) F.reset(scene->CreateNode(FName));
  }
  level = CurrentWorld::GameLv();
  // Five screen widths of dragging cover the whole view range: on a screen 1000 wide, a drag of
  // 500 adds 0.1 to DragNow, which is one floor.
  ScreenMax = static_cast<float>(eng::Screen::width()) * 5.f;
  InitModel();
  InitMsg();
}

void BackGroundMgr::InitModel() {
  const int worlds = CurrentWorld::kWorlds;
  // Scenery is made once and reused by later calls, which find the list full. A node that could
  // not be made is still pushed as null, so world n stays at index n - 1 in both lists.
  while (static_cast<int>(BackGround.size()) < worlds) {
    int i = static_cast<int>(BackGround.size()) + 1;
    eng::Node* go = ObjectPool::Instance()->GetGO("BackGround", "BackGround" + std::to_string(i), F.get(), false);
    BackGround.push_back(go);
    RoadF.push_back(go ? go->Find("house/RoadF") : nullptr);
    if (go) go->SetActive(false);
  }
  eng::Node* now = level >= 1 && static_cast<size_t>(level) <= BackGround.size() ? BackGround[level - 1] : nullptr;
  if (now) {
    now->SetActive(true);
    EndSum = now->Find("house/EndDot/EnemySum");
    std::vector<eng::Node*>* dots[4] = {&Dot1, &Dot2, &Dot3, &Dot4};
    for (int k = 0; k < 4; ++k) {
      dots[k]->clear();
      if (eng::Node* group = now->Find("house/EndDot/Dot" + std::to_string(k + 1)))
        for (const auto& c : group->children()) dots[k]->push_back(c.get());
    }
  }
  CameraF = CameraMgr::Instance()->F.get();
  if (CameraF) CameraF->SetLocalEulerAngles(eng::Vec3(0.f, GetPos(DragNow), 0.f));
  CameraMgr::Instance()->FrameHeight(FacedFloorHeight(DragNow), 0.f);
  // The floors load after the scenery: the first fixed step moves to the newest one.
  framePending = true;
}

void BackGroundMgr::InitMsg() {
  Send::RegisterMsg(SendType::CtrlUp, BroadcastCallBack(this, &BackGroundMgr::OnCtrlUp));
  Send::RegisterMsg(SendType::CtrlDown, BroadcastCallBack(this, &BackGroundMgr::OnCtrlDown));
  Send::RegisterMsg(SendType::CtrlDrag, BroadcastCallBack(this, &BackGroundMgr::OnCtrlDrag));
  Send::RegisterMsg(SendType::CameraToLastLockFloor, BroadcastCallBack(this, &BackGroundMgr::OnNewFloorClick));
}

// Has to name the same handlers as InitMsg, so a message added there needs its line here. The drag
// is ended too, because its CtrlUp would no longer reach this object.
void BackGroundMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::CtrlUp, BroadcastCallBack(this, &BackGroundMgr::OnCtrlUp));
  Send::UnregisterMsg(SendType::CtrlDown, BroadcastCallBack(this, &BackGroundMgr::OnCtrlDown));
  Send::UnregisterMsg(SendType::CtrlDrag, BroadcastCallBack(this, &BackGroundMgr::OnCtrlDrag));
  Send::UnregisterMsg(SendType::CameraToLastLockFloor, BroadcastCallBack(this, &BackGroundMgr::OnNewFloorClick));
  IsDrag = false;
  DragNow = 0.f;
}

void BackGroundMgr::Clear() {
  DragNow = 0.f;
  ScreenNow = 0.f;
  ScreenTemp = 0.f;
  if (level >= 1 && static_cast<size_t>(level) <= BackGround.size() && BackGround[level - 1])
    BackGround[level - 1]->SetActive(false);
  // Tweens go first, so that no leg is still moving a figure while it is being cleared.
  for (auto& t : EnemyTween) t.Kill();
  EnemyTween.clear();
  // The loop walks a local list, so a figure's Clear may change EnemyEnd without disturbing it.
  std::vector<EnemyView*> figures = std::move(EnemyEnd);
  EnemyEnd.clear();
  for (EnemyView* v : figures) v->Clear();
  Dot1.clear();
  Dot2.clear();
  Dot3.clear();
  Dot4.clear();
  ClearMsg();
}

// Runs linearly between the two InitDrag angles: 0 gives -3.5 degrees, 0.5 gives 65.75 and 1 gives
// 135.
float BackGroundMgr::GetPos(float rate) const { return InitDrag[0] + (InitDrag[1] - InitDrag[0]) * rate; }

// Lets the view go one floor past the unlock mark: a RoadFLV of 4 caps it at 0.5, and 9 or more
// gives 1.
float BackGroundMgr::DragCap() const {
  float cap = static_cast<float>(RoadMgr::Instance()->RoadFLV() + 1) / 10.f;
  return cap < 1.f ? cap : 1.f;
}

// A message without arguments counts as (0, 0). Positions are held to the screen, so a pointer
// that leaves it adds no further drag.
eng::Vec3 BackGroundMgr::ClampPointer(const Objs& objs) const {
  eng::Vec2 p = objs.empty() ? eng::Vec2(0.f) : BattleLinks::PointerPosition(objs[0]);
  float w = static_cast<float>(eng::Screen::width());
  float h = static_cast<float>(eng::Screen::height());
  return eng::Vec3(std::clamp(p.x, 0.f, w), std::clamp(p.y, 0.f, h), 0.f);
}

void BackGroundMgr::OnCtrlDown(const Objs& objs) { MouseEnter = ClampPointer(objs); }

void BackGroundMgr::OnCtrlDrag(const Objs& objs) {
  MouseDrag = ClampPointer(objs);
  IsDrag = true;
}

// The offset reached becomes the base of the next drag. ScreenNow must not move during a drag,
// since each step measures the whole distance from MouseEnter again.
void BackGroundMgr::OnCtrlUp(const Objs& /*objs*/) {
  IsDrag = false;
  ScreenNow = ScreenTemp;
}

// Offers the jump while the view is more than half a floor below floor RoadFLV - 1: with a RoadFLV
// of 5 the limit is 0.45. At 0 the limit is negative and nothing is offered.
void BackGroundMgr::OfferNewFloor() {
  float t = static_cast<float>(RoadMgr::Instance()->RoadFLV() - 1) / 10.f + 0.05f;
  BattleLinks::ChangeNewFloor(t > 0.f && DragNow < t);
}

void BackGroundMgr::OnFixUpdate() {
  // Comes before the drag, because it overwrites DragNow and both screen offsets; a drag in the
  // same step then starts from the newest floor.
  if (framePending) {
    framePending = false;
    FrameNewestFloor(0.f);
  }
  if (IsDrag) {
    // With ScreenNow 1000, a press at 300 and the pointer now at 500, the offset is 1200; a
    // ScreenMax of 5000 makes that view position 0.24.
    ScreenTemp = ScreenNow - (MouseEnter.x - MouseDrag.x);
    DragNow = ScreenMax > 0.f ? ScreenTemp / ScreenMax : 0.f;
    // At either end the offset is pulled back together with the view position. Otherwise the
    // excess would be kept on release, and the next drag would have to undo it before the view
    // moved.
    if (DragNow < 0.f) {
      DragNow = 0.f;
      ScreenTemp = 0.f;
    } else {
      float cap = DragCap();
      if (DragNow > cap) {
        DragNow = cap;
        ScreenTemp = cap * ScreenMax;
      }
    }
    FrameView(0.2f);
    OfferNewFloor();
  }
  // Where nothing is drawn the panels only go back to where they rest and show, and nothing
  // between two fixed steps of one frame moves or hides them: once a frame does it.
  if (BattleLinks::Screenless()) {
    const int64_t frame = eng::Time::frameCount();
    if (frame == panelsFrame_) return;
    panelsFrame_ = frame;
  }
  RoadUIChange();
}

// Goes to the cap, not to the newest floor as FrameNewestFloor does: with a RoadFLV of 4 that is
// 0.5 against 0.4. The offsets are set as well, so the next drag continues from here.
void BackGroundMgr::OnNewFloorClick(const Objs& /*objs*/) {
  DragNow = DragCap();
  ScreenNow = ScreenTemp = ScreenMax * DragNow;
  FrameView(0.5f);
}

void BackGroundMgr::FrameView(float seconds) {
  if (CameraF) {
    if (seconds <= 0.f)
      CameraF->SetLocalEulerAngles(eng::Vec3(0.f, GetPos(DragNow), 0.f));
    else
      eng::Tw::LocalRotate(CameraF, eng::Vec3(0.f, GetPos(DragNow), 0.f), seconds);
  }
  // The lowest floors have only ground below them and the top floor only sky above it: there the
  // camera stops short and shows more of the building instead.
  CameraMgr::Instance()->FrameHeight(FacedFloorHeight(std::clamp(DragNow, kLowestFrame, kHighestFrame)), seconds);
}

float BackGroundMgr::FacedFloorHeight(float rate) const {
  eng::Node* floors = level >= 1 && static_cast<size_t>(level) <= RoadF.size() ? RoadF[level - 1] : nullptr;
  if (!floors) return 0.f;
  auto heightOf = [floors](int bh) -> float {
    eng::Node* n = floors->Find("RoadOne/Road" + std::to_string(bh));
    return n ? n->position().y : 0.f;
  };
  // A rate of 0.37 becomes 3.7, which is 0.7 of the way from Road3 to Road4. At 9 both indices are
  // 9, so no floor beyond the last is looked up.
  const float at = std::clamp(rate * 10.f, 0.f, 9.f);
  const int lo = static_cast<int>(at);
  const int hi = std::min(lo + 1, 9);
  return heightOf(lo) + (heightOf(hi) - heightOf(lo)) * (at - static_cast<float>(lo));
}

void BackGroundMgr::NewFloorSet() { OfferNewFloor(); }

void BackGroundMgr::FrameNewestFloor(float seconds) {
  DragNow = std::min(static_cast<float>(std::max(RoadMgr::Instance()->RoadFLV(), 0)) / 10.f, DragCap());
  // A mark below -1 makes the cap itself negative, so the result is held at 0 once more.
  if (DragNow < 0.f) DragNow = 0.f;
  ScreenNow = ScreenTemp = DragNow * ScreenMax;
  FrameView(seconds);
  OfferNewFloor();
}

void BackGroundMgr::FollowNewFloor() {
  // A finger turning the building keeps it; else the view turns to the floor just bought, whose
  // panels only find their room where it is framed.
  if (!IsDrag) FrameNewestFloor(0.5f);
}

void BackGroundMgr::RoadUIChange() { RoadMgr::Instance()->SetUIRotate(); }

// ---------------------------------------------------------------- exit path

const std::vector<eng::Node*>* BackGroundMgr::DotList(int DotLx) const {
  switch (DotLx) {
    case 1: return &Dot1;
    case 2: return &Dot2;
    case 3: return &Dot3;
    case 4: return &Dot4;
    default: return nullptr;
  }
}

// Compares world positions; of two points equally near, the earlier in the list wins.
eng::Node* BackGroundMgr::GetClosestDot(int DotLx, const eng::Vec3& Pos) const {
  const auto* dots = DotList(DotLx);
  if (!dots) return nullptr;
  eng::Node* best = nullptr;
  float bestD = 0.f;
  for (eng::Node* dot : *dots) {
    float d = eng::Distance(dot->position(), Pos);
    if (!best || d < bestD) {
      best = dot;
      bestD = d;
    }
  }
  return best;
}

void BackGroundMgr::Leg(eng::Node* figure, int dotLx, bool turnOverTime,
                        void (BackGroundMgr::*next)(eng::Node*, const eng::TweenHandle&)) {
  // Finished tweens leave the list as the figures walk on; Clear kills whatever still runs.
  std::erase_if(EnemyTween, [](const eng::TweenHandle& t) { return !t.IsActive(); });
  eng::Node* target = GetClosestDot(dotLx, figure->position());
  if (!target) {
    // A leg without points ends the walk here rather than leaving the figure standing forever.
    RecycleEnemy(figure, eng::TweenHandle());
    return;
  }
  if (turnOverTime)
    EnemyTween.push_back(eng::Tw::LookAt(figure, target->position(), 1.f));
  else
    figure->LookAt(target->position());
  // The callback must pass on the handle of its own tween, which exists only once the tween is
  // built, so both share a holder that is filled afterwards. The walk takes the point's local
  // position as the figure's, so EndSum and the dot groups must share one local frame.
  auto holder = std::make_shared<eng::TweenHandle>();
  *holder = eng::Tw::LocalMove(figure, target->localPosition(), endMoveSpeed)
                .SetSpeedBased()
                .SetEase(eng::Ease::Linear)
                .OnComplete([this, figure, holder, next] { (this->*next)(figure, *holder); });
  EnemyTween.push_back(*holder);
}

void BackGroundMgr::AddEnemyEnd(eng::Node* trans, int nowNum) {
  // The figures only show what became of an enemy: a run that never draws a frame has none.
  if (BattleLinks::Screenless()) return;
  // One speed serves all figures: those already walking take the new value from their next leg on.
  endMoveSpeed = AutoRewardMgr::Instance()->BoostOpen() ? 20.f : 10.f;
  eng::Node* figure = ObjectPool::Instance()->GetGO("Enemy", "EnemyEnd_" + std::to_string(level), EndSum, false);
  if (!figure) return;
  figure->SetPosition(trans->position());
  // Undoes the tilt that AddEnemyDeath gives this child, since both draw figures from the same
  // pool entry.
  if (eng::Node* first = figure->GetChild(0)) first->SetLocalEulerAngles(eng::Vec3(0.f));
  EnemyView* view = figure->GetComponent<EnemyView>();
  if (view) {
    view->OnStart(EnemyCdt::EndGo, nowNum);
    EnemyEnd.push_back(view);
  }
  Leg(figure, 1, false, &BackGroundMgr::EnemyEndMid);
}

void BackGroundMgr::EnemyEndMid(eng::Node* figure, const eng::TweenHandle& /*tween*/) {
  Leg(figure, 2, true, &BackGroundMgr::EnemyEndFina);
}

void BackGroundMgr::EnemyEndFina(eng::Node* figure, const eng::TweenHandle& /*tween*/) {
  Leg(figure, 3, true, &BackGroundMgr::EnemyEndTrue);
}

void BackGroundMgr::EnemyEndTrue(eng::Node* figure, const eng::TweenHandle& /*tween*/) {
  Leg(figure, 4, true, &BackGroundMgr::RecycleEnemy);
}

// Reached at the end of the fourth leg, or straight from Leg with an empty handle when a leg has
// no points.
void BackGroundMgr::RecycleEnemy(eng::Node* figure, const eng::TweenHandle& tween) {
  ObjectPool::Instance()->Recycle(figure, true);
  tween.Complete();
  EnemyView* view = figure->GetComponent<EnemyView>();
  // A figure without an EnemyView gives null here and removes nothing, as only found views are
  // listed.
  std::erase(EnemyEnd, view);
  std::erase(EnemyTween, tween);
}

// Lays a figure where the enemy fell, with its rotation and the first child tipped over. No walk
// is started; the view joins EnemyEnd so that Clear reaches it too.
void BackGroundMgr::AddEnemyDeath(eng::Node* trans, int nowNum) {
  if (BattleLinks::Screenless()) return;
  eng::Node* figure = ObjectPool::Instance()->GetGO("Enemy", "EnemyEnd_" + std::to_string(level), EndSum, false);
  if (!figure) return;
  figure->SetPosition(trans->position());
  figure->SetRotation(trans->rotation());
  if (eng::Node* first = figure->GetChild(0)) first->SetLocalEulerAngles(eng::Vec3(0.f, -90.f, -90.f));
  if (EnemyView* view = figure->GetComponent<EnemyView>()) {
    view->OnStart(EnemyCdt::Death, nowNum);
    EnemyEnd.push_back(view);
  }
}
