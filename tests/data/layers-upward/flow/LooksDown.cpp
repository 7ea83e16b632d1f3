// The lifecycle may include the battle.
#include "battle/RoadMgr.h"
