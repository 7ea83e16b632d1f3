// The test programs' main: the layers register their components and seams as the game does at
// start-up, then the tests run.
#include <gtest/gtest.h>

#include "engine/assets/SpriteCache.h"
#include "flow/GameLayers.h"

int main(int argc, char** argv) {
  GameLayers::RegisterAll();
  // Sprites are painted in every test (a test of the disk cache gives it a folder of its own).
  eng::SpriteCache::SetDir("");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
