/*
 * Registers Launch and routes the screens' goToWorld hook to LevelMgr, fetched at each call.
 */
#include "flow/FlowLayer.h"

#include "engine/core/Registry.h"
#include "flow/Launch.h"
#include "flow/LevelMgr.h"
#include "ui/screens/ScreenLinks.h"

void FlowLayer::Register() {
  eng::ComponentRegistry::Add<Launch>();

  ScreenLinks::hooks().goToWorld = [](int world) { LevelMgr::Instance()->GoToWorld(world); };
}
