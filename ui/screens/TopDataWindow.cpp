#include "ui/screens/TopDataWindow.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(TopDataWindow);
