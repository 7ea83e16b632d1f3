#pragma once
// The tweens of one scene. Made on first use and owned by its scene, it advances every tween in
// the scene's late phase (after the routines). Callbacks may start, kill or complete tweens: a
// tween started during the advance takes its first step on the next frame.
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace eng {

class TweenMgr : public SceneSystem {
 public:
  TweenMgr();
  ~TweenMgr() override;

  // The manager of this scene, made and attached on first use; nullptr for no scene.
  static TweenMgr* For(Scene* scene);
  static TweenMgr* ForCurrent() { return For(Scene::Current()); }

  TweenHandle Add(std::shared_ptr<Tween> tween);

  // Ends every tween of the target in every scene; returns how many there were.
  static int Kill(const Object* target, bool complete = false);
  // Ends every tween of this scene.
  void KillAll(bool complete = false);
  static bool IsTweening(const Object* target);
  // Live tweens of this scene (playing or paused).
  int ActiveCount() const;

  void OnLate() override;

 private:
  void Sweep();

  std::vector<std::shared_ptr<Tween>> tweens_;
  bool advancing_ = false;
};

}  // namespace eng
