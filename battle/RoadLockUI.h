#pragma once
// A floor's lock panel in the scene: the floor for sale, and on the time-locked floors (floor 5
// of every world, floor 0 of world 2) first a building permit whose countdown can be skipped with
// diamonds or a rewarded ad. The countdown's stage and remaining seconds are saved per world, so
// it resumes after a restart. A plain object owned by its floor.
#include <memory>
#include <string>

#include "base/Box.h"
#include "battle/Afford.h"
#include "battle/TimeLockCdt.h"
#include "engine/routine/Routine.h"

namespace eng {
class Button;
class Node;
class Text;
}  // namespace eng
class RoadControl;

class RoadLockUI {
 public:
  RoadLockUI(int _bh, eng::Node* _Obj, RoadControl* _roadControl);
  ~RoadLockUI();
  RoadLockUI(const RoadLockUI&) = delete;
  RoadLockUI& operator=(const RoadLockUI&) = delete;

  int bh = 0;
  int level = 0;
  eng::Node* Obj = nullptr;
  RoadControl* roadControl = nullptr;
  eng::Node* Lock = nullptr;
  eng::Button* btnLock = nullptr;
  eng::Text* txtLockMoney = nullptr;
  // "in 2 h": the wait for the price at today's income, when more than a minute.
  eng::Text* txtEta = nullptr;
  eng::Node* TimeLock = nullptr;
  eng::Node* TimeLockTime = nullptr;
  eng::Button* btnTimeLock = nullptr;
  eng::Button* btnTimeLockAD = nullptr;
  eng::Text* txtTimeLockDiamond = nullptr;
  eng::Text* txtLockTime = nullptr;
  double LockDiamond = 0.0;
  eng::Node* TimeLockPre = nullptr;
  eng::Button* btnTimeLockPre = nullptr;
  eng::Text* txtLockTimePre = nullptr;
  // The disabled covers of the unlock, permit and diamond-skip buttons.
  eng::Node* LockGray = nullptr;
  eng::Node* TimeLockPreGray = nullptr;
  eng::Node* TimeLockGray = nullptr;
  std::string LOCKTIME;
  std::string LOCKTIME_;
  int m_LockTime = 0;
  std::string LOCKTIMEEND;
  std::string LOCKTIMEEND_;
  TimeLockCdt m_LockTimeEnd = TimeLockCdt::Money;
  bool IsTimeLock = false;
  // The running countdown still waits for its CEO factor.
  bool factorPending = false;
  eng::RoutineHandle COCountDown;

  int LockTime() const { return m_LockTime; }
  void SetLockTime(int value);
  TimeLockCdt LockTimeEnd() const { return m_LockTimeEnd; }
  void SetLockTimeEnd(TimeLockCdt value);

  void LoadData();
  void InitMsg();
  void ClearMsg();
  // The wait for the price; the main screen refreshes it once a second.
  void SetEta();
  void SetView();
  // Greys each price button while its money or diamonds fall short.
  void SetAffordable();
  void OnBalanceChange(const Objs& obj);
  void SetCountdown();
  // The CEO totals are known now: a countdown that started before them (a cold start) takes the
  // FloorTime factor on its remainder, once.
  void ApplyCEOFactor();
  eng::Routine Countdown();
  void StopCoutDown();
  void OnLockClick();
  void OnTimeLockPreClick();
  void OnTimeLockClick();
  void OnTimeLockADClick();
  void SuccessAD();
  void Clear();

  // "mm:ss" of a countdown (minutes may run past two digits).
  static std::string CountdownText(int seconds);

 private:
  // The wait label's text, remade only when the wait it reads changes.
  Afford::EtaText eta_;
  // Alive while this panel is: the countdown and the ad's reward check it before touching it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  struct Listened;
  std::unique_ptr<Listened> listened_;
};
