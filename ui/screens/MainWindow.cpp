#include "ui/screens/MainWindow.h"

#include "engine/core/Registry.h"

REGISTER_COMPONENT(MainWindow);
