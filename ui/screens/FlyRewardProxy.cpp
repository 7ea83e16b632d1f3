/*
 * Runs the pick-up's cycle with two tweens, a routine and a few flags. A ShowFlyReward message
 * leads to Show, which picks an offer and has Reset start the flight in. RepeMove then swings,
 * rests through DelayRepeMove and is called again, until Update finds the time up and RecycleMove
 * flies it out. A tap and the end of that flight both finish in Hide, which sends HideFlyReward.
 */
#include "ui/screens/FlyRewardProxy.h"

#include <algorithm>

#include "base/Send.h"
#include "base/Util.h"
#include "battle/CulMgr.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tw.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"
#include "progression/AutoRewardMgr.h"
#include "progression/UpgradeMgr.h"
#include "ui/screens/FlyRewardWindow.h"

FlyRewardProxy::FlyRewardProxy(eng::Node* _itemGO, eng::Component* host)
    : ItemGO(_itemGO), Trans(_itemGO), host_(host) {
  btnReward.reset(Util::GetChildControl<eng::Button>(_itemGO, "Button"));
  if (eng::Node* fly = _itemGO ? _itemGO->Find("Button/fly") : nullptr)
    for (auto& child : fly->children()) rewardModelList.emplace_back(child.get());
  // The start point, the first target and the list shift together, so repePos still equals the
  // first list entry, (2, 2, 99), and RandomPos can recognise it.
  spawnPos += offsetPos;
  repePos += offsetPos;
  for (auto& p : posList) p += offsetPos;
  Util::SetActive(_itemGO, false);
}

// OnClose hides and unsubscribes but leaves the tweens and the routine alone. Their callbacks hold
// a bare pointer to this object, so StopAnim has to end them before it goes.
FlyRewardProxy::~FlyRewardProxy() {
  OnClose();
  StopAnim();
}

eng::Vec3 FlyRewardProxy::ToLocal(const eng::Vec3& pos) { return eng::Vec3(pos.x * kUnit, pos.y * kUnit, 0.f); }

eng::Vec3 FlyRewardProxy::FromLocal(const eng::Vec3& local) {
  return eng::Vec3(local.x / kUnit, local.y / kUnit, Z_POS);
}

eng::Vec3 FlyRewardProxy::CurrentPos() const {
  eng::Node* n = ItemGO.get();
  return n ? FromLocal(n->localPosition()) : eng::Vec3(0.f);
}

void FlyRewardProxy::OnOpen() {
  Util::SetActive(ItemGO.get(), false);
  if (eng::Button* b = btnReward.get()) {
    b->onClick.RemoveListeners(this);
    b->onClick.AddListener([this] { OnRewardClick(); }, this);
  }
  Send::RegisterMsg(SendType::ShowFlyReward, BroadcastCallBack(this, &FlyRewardProxy::OnShowFlyReward));
  open_ = true;
}

void FlyRewardProxy::OnClose() {
  Util::SetActive(ItemGO.get(), false);
  waitingForIncome_ = false;
  // OnClose may run again from the destructor; the flag keeps it from unregistering twice.
  if (!open_) return;
  open_ = false;
  if (eng::Button* b = btnReward.get()) b->onClick.RemoveListeners(this);
  Send::UnregisterMsg(SendType::ShowFlyReward, BroadcastCallBack(this, &FlyRewardProxy::OnShowFlyReward));
}

void FlyRewardProxy::OnShowFlyReward(const Objs&) {
  isRecycle = false;
  Show();
}

void FlyRewardProxy::Show() {
  Reset();
  // The profit is added as a fraction: 0.5 multiplies the income by 1.5.
  double income = CulMgr::Instance()->GetAllIncome(1) * (1.0 + UpgradeMgr::Instance()->GetProfit(ProfitType::FreeCash));
  // Nothing earns yet, so there is nothing to offer: the pick-up stays hidden and the request
  // waits (the clock stays paused) until the building earns, instead of being lost for the run.
  if (income <= 0.0) {
    StopAnim();
    waitingForIncome_ = true;
    incomeCheckTime_ = 0.f;
    return;
  }
  waitingForIncome_ = false;
  std::vector<FlyRewardType> candidates{FlyRewardType::Coin, FlyRewardType::Boost, FlyRewardType::AutoCollect};
  AutoRewardMgr* boosts = AutoRewardMgr::Instance();
  auto drop = [&](FlyRewardType t) {
    candidates.erase(std::remove(candidates.begin(), candidates.end(), t), candidates.end());
  };
  // Boosts already running are not offered. Coin is never dropped, so the draw below has at least
  // one candidate.
  if (boosts->AutoCollect()) drop(FlyRewardType::AutoCollect);
  if (boosts->BoostOpen()) drop(FlyRewardType::Boost);
  curRewardType = candidates[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(candidates.size())))];
  if (curRewardType == FlyRewardType::Coin)
    reward = income * 300.0;
  else if (curRewardType == FlyRewardType::AutoCollect)
    reward = 0.0;
  ShowModel(curRewardType);
  Util::SetActive(ItemGO.get(), true);
}

void FlyRewardProxy::ShowModel(FlyRewardType type) {
  const char* wanted = type == FlyRewardType::AutoCollect ? "Bonus_1"
                       : type == FlyRewardType::Boost     ? "Bonus_2"
                       : type == FlyRewardType::Coin      ? "Bonus_3"
                                                          : "";
  for (auto& m : rewardModelList)
    if (eng::Node* n = m.get()) n->SetActive(n->name() == wanted);
}

void FlyRewardProxy::OnRewardClick() {
  Hide();
  FlyRewardWindow::OpenWindow(curRewardType, reward);
}

void FlyRewardProxy::Update() {
  if (waitingForIncome_) {
    incomeCheckTime_ += eng::Time::deltaTime();
    if (incomeCheckTime_ >= 1.f) {
      incomeCheckTime_ = 0.f;
      // Show works out the income again with the bonus; should that still be zero, it simply goes
      // back to waiting.
      if (CulMgr::Instance()->GetAllIncome(1) > 0.0) Show();
    }
    return;
  }
  eng::Node* n = ItemGO.get();
  // Once it is flying off, the pick-up can neither be held nor be sent off a second time.
  if (!n || !n->activeSelf() || isRecycle) return;
  // Held still under the pointer, so that the tap that follows lands on it.
  const bool hold = PointerOver();
  // The tweens are touched only when the hold changes. Both are, since either the flight in or a
  // swing may be running.
  if (hold != held_) {
    held_ = hold;
    for (const eng::TweenHandle* t : {&moveTW, &repeTW}) hold ? t->Pause() : t->Play();
  }
  // Holding does not stop this clock: a pick-up held from second 28 still leaves at second 30.
  if (eng::Time::time() - startTime < REWARD_DISAPPEAR_TIME) return;
  held_ = false;
  isRecycle = true;
  StopAnim();
  RecycleMove();
}

bool FlyRewardProxy::PointerOver() const {
  eng::Node* button = btnReward.get() ? btnReward->node() : nullptr;
  eng::UiInput* input = button ? eng::UiInput::For(button->scene()) : nullptr;
  eng::Node* over = input ? input->pointerData().pointerEnter.get() : nullptr;
  return over && over->IsChildOf(button);
}

void FlyRewardProxy::Hide() {
  Send::SendMsg(SendType::HideFlyReward);
  StopAnim();
  Util::SetActive(ItemGO.get(), false);
}

void FlyRewardProxy::Reset() {
  RandomPos();
  isRecycle = false;
  eng::Node* n = ItemGO.get();
  if (!n) return;
  n->SetLocalPosition(ToLocal(spawnPos));
  startTime = static_cast<float>(eng::Time::time());
  dir = 1;
  moveTW.Kill();
  moveTW =
      eng::Tw::LocalMove(n, ToLocal(repePos), 2.f).SetEase(eng::Ease::InOutQuad).OnComplete([this] { RepeMove(); });
}

// Draws again until the point differs from the current one, so the list must contain at least two
// different points; copies of a single point would loop forever.
void FlyRewardProxy::RandomPos() {
  if (posList.empty()) return;
  eng::Vec3 pick = repePos;
  // Never the point it is already heading to (the list has more than one point).
  if (posList.size() > 1)
    while (pick == repePos)
      pick = posList[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(posList.size())))];
  repePos = pick;
}

// Moves along a curve through layout-unit points after clamping their heights to about -3.71 to
// 4.34. The lowest list point, at -4 after the offset, therefore ends at -3.71.
void FlyRewardProxy::MoveAlong(std::vector<eng::Vec3> path, float duration) {
  eng::Node* n = ItemGO.get();
  if (!n) return;
  // Kept between the money bar and the bottom bar, whole: the path's swing must not carry the
  // pick-up under either (where taps cannot reach it).
  for (auto& p : path) p = ToLocal(eng::Vec3(p.x, std::clamp(p.y, kLowestY, kHighestY), p.z));
  repeTW.Kill();
  repeTW =
      eng::Tw::Path(n, std::move(path), duration, eng::PathType::CatmullRom, 10, true).SetEase(eng::Ease::InOutQuad);
}

// Flipping dir mirrors the target's x, which makes the swings alternate sides: a point with x = 2
// is flown to at -2 first, and at 2 on the next swing. The point with x = 0 stays in the middle.
void FlyRewardProxy::RepeMove() {
  RandomPos();
  dir = -dir;
  MoveAlong(GetMovePath(CurrentPos(), eng::Vec3(repePos.x * static_cast<float>(dir), repePos.y, repePos.z), 5),
            ANIM_TIME);
  // Update acts only when the hold changes, so a swing that begins under a resting pointer has to
  // be paused here.
  if (held_) repeTW.Pause();
  // When DelayRepeMove is the caller, the handle still names that routine, which is about to end;
  // it is dropped, not stopped.
  coDelay = eng::RoutineHandle();
  // The rest starts when the swing has ended, however long a pointer held it.
  repeTW.OnComplete([this] {
    if (eng::Component* h = host_.get(); h && h->isActiveAndEnabled())
      coDelay = h->StartRoutine(DelayRepeMove(this, WAIT_TIME));
  });
}

eng::Routine FlyRewardProxy::DelayRepeMove(FlyRewardProxy* self, float seconds) {
  // self is a bare pointer across this wait; it stays valid because the destructor stops the
  // routine through coDelay.
  co_await eng::WaitForSeconds(seconds);
  self->RepeMove();
}

void FlyRewardProxy::RecycleMove() {
  // Leaves on the side of the last swing: with dir at -1, the start point's x of 4 becomes -4.
  MoveAlong(GetMovePath(CurrentPos(), eng::Vec3(spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z), 5), 2.f);
  repeTW.OnComplete([this] { Hide(); });
}

void FlyRewardProxy::Recycle() {
  StopAnim();
  RecycleMove();
}

void FlyRewardProxy::StopAnim() {
  held_ = false;
  moveTW.Kill();
  repeTW.Kill();
  if (eng::Component* h = host_.get()) h->StopRoutine(coDelay);
  coDelay = eng::RoutineHandle();
}

// Builds a wavy path whose x advances evenly and whose y swings above and below 1.2 times the
// start height. From (0, 1) to (5, 2) with 5 points the step is 1: x runs 0, 1, 2, 3, then 5, and
// y stays near 1.2 until the end.
std::vector<eng::Vec3> FlyRewardProxy::GetMovePath(const eng::Vec3& StartVec, const eng::Vec3& EndVec, int number) {
  if (number < 1) return {};
  std::vector<eng::Vec3> points(static_cast<size_t>(number));
  points[0] = eng::Vec3(StartVec.x, StartVec.y * 1.2f, StartVec.z);
  float step = (EndVec.x - StartVec.x) / static_cast<float>(number);
  for (int i = 1; i < number; ++i) {
    auto& p = points[static_cast<size_t>(i)];
    p.x = points[static_cast<size_t>(i - 1)].x + step;
    p.y = StartVec.y * 1.2f + GetRamdomLength(i);
    p.z = Z_POS;
  }
  // The last computed point gives way to the exact target, so the final leg is two steps long and
  // takes up the whole change in height.
  points[static_cast<size_t>(number - 1)] = EndVec;
  return points;
}

float FlyRewardProxy::GetRamdomLength(int i) {
  return (i % 2 == 1) ? eng::Random::Range(0.05f, 0.15f) : eng::Random::Range(-0.15f, -0.05f);
}
