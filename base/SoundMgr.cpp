#include "base/SoundMgr.h"
