#pragma once
// The scenery of both worlds' buildings, the camera turn around the current one by a sideways
// drag, the floor panels facing the camera, the offer to jump to the newest floor, and the exit
// path of escaped enemies (and dead ones lying where they fell).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Box.h"
#include "base/Singleton.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace eng {
class Node;
}
class EnemyView;

class BackGroundMgr : public Singleton<BackGroundMgr> {
 public:
  std::string FName = "BackGround";
  eng::Weak<eng::Node> F;
  int level = 0;
  std::vector<eng::Node*> BackGround;
  eng::Vec3 MouseEnter{0.f};
  eng::Vec3 MouseDrag{0.f};
  float DragNow = 0.f;
  std::array<float, 2> InitDrag{-3.5f, 135.f};
  float ScreenNow = 0.f;
  float ScreenTemp = 0.f;
  float ScreenMax = 0.f;
  float screenRate = 1.f;
  bool IsDrag = false;
  std::vector<eng::Node*> RoadF;
  eng::Node* EndSum = nullptr;
  std::vector<eng::Node*> Dot1;
  std::vector<eng::Node*> Dot2;
  std::vector<eng::Node*> Dot3;
  std::vector<eng::Node*> Dot4;
  std::vector<EnemyView*> EnemyEnd;
  std::vector<eng::TweenHandle> EnemyTween;
  float endMoveSpeed = 10.f;
  eng::Node* CameraF = nullptr;

  void Init();
  void InitModel();
  void InitMsg();
  void ClearMsg();
  void Clear();
  // Holder angle of a view position 0..1.
  float GetPos(float rate) const;
  void OnCtrlDown(const Objs& objs);
  void OnCtrlDrag(const Objs& objs);
  void OnCtrlUp(const Objs& objs);
  void OnFixUpdate();
  void OnNewFloorClick(const Objs& objs);
  void NewFloorSet();
  // A floor has just opened: the view turns to it, as a world starts on its newest floor.
  void FollowNewFloor();
  void RoadUIChange();
  void AddEnemyEnd(eng::Node* trans, int nowNum);
  void AddEnemyDeath(eng::Node* trans, int nowNum);
  void EnemyEndMid(eng::Node* figure, const eng::TweenHandle& tween);
  void EnemyEndFina(eng::Node* figure, const eng::TweenHandle& tween);
  void EnemyEndTrue(eng::Node* figure, const eng::TweenHandle& tween);
  void RecycleEnemy(eng::Node* figure, const eng::TweenHandle& tween);
  // The point of leg DotLx (1 to 4) nearest Pos; nullptr when the leg has none.
  eng::Node* GetClosestDot(int DotLx, const eng::Vec3& Pos) const;

  // View-position cap for the current unlock mark: min((RoadFLV + 1) / 10, 1).
  float DragCap() const;
  // Height of the floor the view faces: view position p faces floor 10 p (between two floors the
  // height runs between theirs).
  float FacedFloorHeight(float rate) const;
  // Turns the holder to the view position and brings the camera to the faced floor's height.
  void FrameView(float seconds);
  // The view position of the newest open floor (within the cap), framed over `seconds`.
  void FrameNewestFloor(float seconds);
  // A world starts on its newest unlocked floor, where the fight is.
  bool framePending = false;
  static constexpr float kLowestFrame = 0.13f;
  static constexpr float kHighestFrame = 0.85f;

 private:
  // The frame whose fixed step last put the panels back, in a run that never draws.
  int64_t panelsFrame_ = -1;
  eng::Vec3 ClampPointer(const Objs& objs) const;
  // One leg: turns (or starts turning) the figure toward the leg's nearest point and walks it there.
  void Leg(eng::Node* figure, int dotLx, bool turnOverTime,
           void (BackGroundMgr::*next)(eng::Node*, const eng::TweenHandle&));
  void OfferNewFloor();
  const std::vector<eng::Node*>* DotList(int DotLx) const;
};
