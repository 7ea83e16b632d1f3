// A battle file that reaches up into the world lifecycle: the layer check must refuse it.
#include "flow/LevelMgr.h"
#include "base/Send.h"
