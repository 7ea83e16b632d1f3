#include "progression/SpinMgr.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(SpinMgr);
