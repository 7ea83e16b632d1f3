#include "ui/screens/CopyWindow.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(CopyWindow);
