#include "base/SoundMgr.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(SoundMgr);
