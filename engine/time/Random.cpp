/*
 * Draws numbers from one shared 64-bit Mersenne Twister, so the same seed and order of calls
 * repeat the same sequence. An integer range with max <= min takes no draw and leaves the sequence
 * where it was.
 */
#include "engine/time/Random.h"

namespace eng {
namespace {
struct RandomState {
  uint64_t seed = 20261223u;
  std::mt19937_64 engine{20261223u};
};
RandomState& State() {
  static RandomState s;
  return s;
}
}  // namespace

void Random::Seed(uint64_t seed) {
  State().seed = seed;
  State().engine.seed(seed);
}

uint64_t Random::CurrentSeed() { return State().seed; }

std::mt19937_64& Random::Engine() { return State().engine; }

float Random::value() {
  // 2^24 + 1 equally likely steps so that both 0 and 1 can come out.
  uint64_t r = State().engine() % ((1u << 24) + 1u);
  return static_cast<float>(static_cast<double>(r) / static_cast<double>(1u << 24));
}

float Random::Range(float min, float max) {
  float t = value();
  return min + (max - min) * t;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first because max - min can overflow int. max is excluded: Range(0, 3) gives 0, 1 or
  // 2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(State().engine() % span));
}

}  // namespace eng
