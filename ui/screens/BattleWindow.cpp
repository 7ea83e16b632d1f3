#include "ui/screens/BattleWindow.h"
