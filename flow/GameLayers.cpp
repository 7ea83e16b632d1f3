/*
 * Runs the registration of the engine and then of each layer, once per process, in a fixed order.
 */
#include "flow/GameLayers.h"

#include "base/BaseLayer.h"
#include "battle/BattleLayer.h"
#include "engine/EngineComponents.h"
#include "flow/FlowLayer.h"
#include "progression/ProgressionLayer.h"
#include "refdata/RefdataLayer.h"
#include "sdk/SdkLayer.h"
#include "ui/UiLayer.h"
#include "ui/screens/ScreensLayer.h"

void GameLayers::RegisterAll() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call made during registration returns at once.
  done = true;
  eng::RegisterEngineComponents();
  BaseLayer::Register();
  RefdataLayer::Register();
  SdkLayer::Register();
  ProgressionLayer::Register();
  BattleLayer::Register();
  UiLayer::Register();
  ScreensLayer::Register();
  FlowLayer::Register();
}
