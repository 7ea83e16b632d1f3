/*
 * Keeps a scene's tweens in one list, steps them once per late phase and drops the finished ones.
 * Add hands out a weak handle while the list holds a strong reference. Killing only ends a tween;
 * the entry itself leaves the list in a sweep, so queries test IsActive rather than mere presence.
 * The static calls reach every scene through a shared registry that constructors and destructors
 * maintain.
 */
#include "engine/tween/TweenMgr.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace eng {

namespace {
// Every live manager, so that killing by target works whichever scene the tween went to.
std::vector<TweenMgr*>& Managers() {
  static std::vector<TweenMgr*> all;
  return all;
}
}  // namespace

TweenMgr::TweenMgr() { Managers().push_back(this); }

TweenMgr::~TweenMgr() {
  auto& all = Managers();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

TweenMgr* TweenMgr::For(Scene* scene) {
  if (!scene) return nullptr;
  if (auto* mgr = scene->FindSystem<TweenMgr>()) return mgr;
  return static_cast<TweenMgr*>(scene->AdoptSystem(std::make_unique<TweenMgr>()));
}

TweenHandle TweenMgr::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return {};
  TweenHandle handle{std::weak_ptr<Tween>(tween)};
  tweens_.push_back(std::move(tween));
  return handle;
}

void TweenMgr::OnLate() {
  const float dt = Time::deltaTime();
  const float udt = Time::unscaledDeltaTime();
  advancing_ = true;
  // By index over the tweens present now: callbacks may append to the list.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // The copied pointer keeps the tween alive and stays valid if a callback's Add reallocates the
    // list.
    std::shared_ptr<Tween> t = tweens_[i];
    t->Advance(t->unscaled() ? udt : dt);
  }
  advancing_ = false;
  Sweep();
}

void TweenMgr::Sweep() {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->IsActive(); }),
                tweens_.end());
}

int TweenMgr::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  // Copies: completions may start tweens or even drop a scene's manager.
  for (TweenMgr* mgr : std::vector<TweenMgr*>(Managers())) {
    auto& all = Managers();
    // A completion run for an earlier manager may have destroyed this one, so its pointer is
    // checked against the live registry before use.
    if (std::find(all.begin(), all.end(), mgr) == all.end()) continue;
    std::vector<std::shared_ptr<Tween>> mine;
    for (auto& t : mgr->tweens_)
      if (t->target() == target && t->IsActive()) mine.push_back(t);
    for (auto& t : mine) {
      t->Kill(complete);
      ++n;
    }
  }
  return n;
}

void TweenMgr::KillAll(bool complete) {
  std::vector<std::shared_ptr<Tween>> all = tweens_;
  for (auto& t : all) t->Kill(complete);
  // While OnLate is looping the list must not shrink, because its count was taken beforehand; the
  // sweep ending OnLate removes these entries instead.
  if (!advancing_) Sweep();
}

bool TweenMgr::IsTweening(const Object* target) {
  if (!target) return false;
  for (TweenMgr* mgr : Managers())
    for (auto& t : mgr->tweens_)
      if (t->target() == target && t->IsActive()) return true;
  return false;
}

int TweenMgr::ActiveCount() const {
  int n = 0;
  for (auto& t : tweens_)
    if (t->IsActive()) ++n;
  return n;
}

}  // namespace eng
