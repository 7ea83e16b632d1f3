#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/BitList.h"

using eng::BitList;

namespace {

void ExpectSame(const BitList& bits, const std::vector<bool>& want, const char* step) {
  ASSERT_EQ(bits.size(), want.size()) << step;
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(bits.get(i), want[i]) << step << " at " << i;
}

// Places where a bit moves from one word to the next: the start, either side of 64 and 128, the end.
TEST(BitListTest, InsertAndEraseCarryBitsAcrossWords) {
  struct Case {
    const char* name;
    size_t size;
    size_t at;
  };
  const Case cases[] = {
      {"front of one word", 10, 0},   {"last bit of the first word", 64, 63}, {"first bit of the second", 65, 64},
      {"grow into a second word", 64, 64}, {"front of three words", 130, 0},     {"middle of the third", 150, 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitList bits;
    std::vector<bool> want;
    for (size_t i = 0; i < c.size; ++i) {
      bool on = (i * 7 + 3) % 5 < 2;
      bits.push_back(on);
      want.push_back(on);
    }
    bits.insert(c.at, true);
    want.insert(want.begin() + static_cast<std::ptrdiff_t>(c.at), true);
    ExpectSame(bits, want, "after insert");
    bits.erase(c.at);
    want.erase(want.begin() + static_cast<std::ptrdiff_t>(c.at));
    ExpectSame(bits, want, "after erase");
    bits.erase(0);
    want.erase(want.begin());
    ExpectSame(bits, want, "after erasing the front");
  }
}

// Any run of changes leaves the same bits as a plain list would, through growing and shrinking.
TEST(BitListTest, MatchesAPlainListThroughRandomChanges) {
  std::mt19937 rng(7);
  BitList bits;
  std::vector<bool> want;
  for (int step = 0; step < 20000; ++step) {
    // Grows to about 300 bits, then shrinks back to none, twice.
    const bool growing = (step / 5000) % 2 == 0;
    const size_t n = want.size();
    const unsigned op = rng() % 10;
    const bool on = rng() % 2;
    if (n == 0 || (growing ? op < 6 : op < 3)) {
      size_t at = rng() % (n + 1);
      bits.insert(at, on);
      want.insert(want.begin() + static_cast<std::ptrdiff_t>(at), on);
    } else if (op < 8) {
      size_t at = rng() % n;
      bits.erase(at);
      want.erase(want.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      size_t at = rng() % n;
      bits.set(at, on);
      want[at] = on;
    }
    ExpectSame(bits, want, "random step");
  }
  bits.clear();
  EXPECT_EQ(bits.size(), 0u);
  bits.push_back(true);
  EXPECT_TRUE(bits.get(0));
}

}  // namespace
