#pragma once
// The screens' calls into the world lifecycle, which sits above them: filled in by the lifecycle
// at start-up. Unfilled (screen tests without the lifecycle), a call does nothing.
#include <functional>

namespace ScreenLinks {

struct Hooks {
  std::function<void(int world)> goToWorld;  // LevelMgr.GoToWorld(world)
};
Hooks& hooks();

void GoToWorld(int world);

}  // namespace ScreenLinks
