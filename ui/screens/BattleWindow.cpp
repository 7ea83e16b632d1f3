#include "ui/screens/BattleWindow.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(BattleWindow);
