/*
 * Adds SpinMgr to the engine's component registry at start-up.
 */
#include "progression/ProgressionLayer.h"

#include "engine/core/Registry.h"
#include "progression/SpinMgr.h"

void ProgressionLayer::Register() { eng::ComponentRegistry::Add<SpinMgr>(); }
