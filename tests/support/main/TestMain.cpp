// The test programs' main: the layers register their components and seams as the game does at
// start-up, then the tests run.
#include <gtest/gtest.h>

#include "flow/GameLayers.h"

int main(int argc, char** argv) {
  GameLayers::RegisterAll();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
