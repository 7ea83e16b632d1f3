#pragma once
// The flying reward pick-up of the main screen: it floats in, swings from side to side over the
// building for up to 30 seconds and flies off; a tap opens the offer window. A pointer resting on
// it holds it where it is.
//
// Positions are in the main screen's layout units: one unit is kUnit reference pixels, measured
// from the centre of the screen (x right, y up); z is the depth the pick-up travels at.
#include <vector>

#include "base/Box.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "ui/screens/FlyRewardType.h"

namespace eng {
class Node;
class Button;
class Component;
}  // namespace eng

class FlyRewardProxy {
 public:
  // A swing and the rest after it: slow and long enough for a finger to catch it (4 s and 3 s
  // left the pick-up out of reach most of the time). While the pointer is over it, it holds still.
  static constexpr float ANIM_TIME = 6.0f;
  static constexpr float WAIT_TIME = 5.0f;
  static constexpr float Z_POS = 99.0f;
  static constexpr float REWARD_DISAPPEAR_TIME = 30.0f;
  // Reference pixels per layout unit.
  static constexpr float kUnit = 76.0f;
  // The band the pick-up's centre keeps to, in layout units from the screen's middle: its 76 px
  // clear of the 120 px bottom bar and the 72 px money bar at 540x960, with room for the curve's
  // swing between its points (up to about 32 px beyond them).
  static constexpr float kLowestY = -(480.f - 120.f - 38.f - 40.f) / kUnit;
  static constexpr float kHighestY = (480.f - 72.f - 38.f - 40.f) / kUnit;

  // host runs the pick-up's delayed moves (the main screen).
  FlyRewardProxy(eng::Node* _itemGO, eng::Component* host);
  ~FlyRewardProxy();
  FlyRewardProxy(const FlyRewardProxy&) = delete;
  FlyRewardProxy& operator=(const FlyRewardProxy&) = delete;

  eng::Weak<eng::Node> ItemGO, Trans;
  int dir = 1;
  float startTime = 0.f;
  eng::Weak<eng::Button> btnReward;
  eng::Vec3 spawnPos{4.f, 0.f, 99.f};
  eng::Vec3 repePos{2.f, 3.f, 99.f};
  eng::Vec3 offsetPos{0.f, -1.f, 0.f};
  eng::TweenHandle moveTW;
  eng::TweenHandle repeTW;
  bool isRecycle = false;
  eng::RoutineHandle coDelay;
  double reward = 0.0;
  FlyRewardType curRewardType = FlyRewardType::Coin;
  std::vector<eng::Weak<eng::Node>> rewardModelList;
  std::vector<eng::Vec3> posList{{2.f, 3.f, 99.f}, {0.f, 0.f, 100.f}, {2.f, -3.f, 99.f}};

  void OnOpen();
  void OnClose();
  void OnShowFlyReward(const Objs& objs);
  // Shows the pick-up with a fresh offer; with nothing earning it waits for income first.
  void Show();
  void OnRewardClick();
  void Update();
  void Hide();
  void Reset();
  void RandomPos();
  void RepeMove();
  void RecycleMove();
  void Recycle();
  void StopAnim();
  // The pointer is over the pick-up (or the margin round it that still catches a tap).
  bool PointerOver() const;
  static std::vector<eng::Vec3> GetMovePath(const eng::Vec3& StartVec, const eng::Vec3& EndVec, int number);
  static float GetRamdomLength(int i);

  // Where the pick-up is, in layout units.
  eng::Vec3 CurrentPos() const;
  // Layout units to the pick-up's local position and back.
  static eng::Vec3 ToLocal(const eng::Vec3& pos);
  static eng::Vec3 FromLocal(const eng::Vec3& local);

 private:
  void MoveAlong(std::vector<eng::Vec3> path, float duration);
  void ShowModel(FlyRewardType type);
  static eng::Routine DelayRepeMove(FlyRewardProxy* self, float seconds);
  eng::Weak<eng::Component> host_;
  bool open_ = false;
  bool held_ = false;
  // A request came while nothing earned: checked once a second until something does.
  bool waitingForIncome_ = false;
  float incomeCheckTime_ = 0.f;
};
