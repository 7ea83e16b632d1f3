#include "ui/screens/NewFloorWindow.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(NewFloorWindow);
