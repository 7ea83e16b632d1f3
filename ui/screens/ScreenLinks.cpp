/*
 * Forwards a world change to the hook in one shared table.
 */
#include "ui/screens/ScreenLinks.h"

namespace ScreenLinks {

Hooks& hooks() {
  static Hooks h;
  return h;
}

void GoToWorld(int world) {
  if (hooks().goToWorld) hooks().goToWorld(world);
}

}  // namespace ScreenLinks
