#pragma once
// The world being played (1 or 2). The world lifecycle sets it; the layers below the lifecycle
// read it here, so that they need not know the lifecycle itself.
namespace CurrentWorld {

// How many worlds the game has.
inline constexpr int kWorlds = 2;

int GameLv();
void SetGameLv(int world);

}  // namespace CurrentWorld
