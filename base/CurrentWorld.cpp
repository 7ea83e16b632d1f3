/*
 * Holds the current world number, which is 0 until SetGameLv is called.
 */
#include "base/CurrentWorld.h"

namespace CurrentWorld {
namespace {
int s_gameLv = 0;
}

int GameLv() { return s_gameLv; }
void SetGameLv(int world) { s_gameLv = world; }

}  // namespace CurrentWorld
