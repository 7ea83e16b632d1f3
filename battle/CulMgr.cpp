#include "battle/CulMgr.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(CulMgr);
