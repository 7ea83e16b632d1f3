#pragma once
// The engine's random numbers, seeded and injectable. Conventions the game relies on:
// Range(float, float) includes both ends; Range(int, int) excludes the maximum (returns min when
// max <= min); value() is a float in [0, 1].
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();
  static float Range(float min, float max);
  static int Range(int min, int max);
  static float value();
  // Direct access for code that needs its own distributions.
  static std::mt19937_64& Engine();
};

}  // namespace eng
