/*
 * Adds the label counter, the routine host and SoundMgr to the engine's component registry.
 */
#include "base/BaseLayer.h"

#include "base/AnimText.h"
#include "base/CoDelegator.h"
#include "base/SoundMgr.h"
#include "engine/core/Registry.h"

void BaseLayer::Register() {
  eng::ComponentRegistry::Add<AnimText>();
  eng::ComponentRegistry::Add<CoDelegator>();
  eng::ComponentRegistry::Add<SoundMgr>();
}
