#include "ui/screens/LoadingWindow.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(LoadingWindow);
