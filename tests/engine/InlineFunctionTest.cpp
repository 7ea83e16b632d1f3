#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/InlineFunction.h"
#include "engine/core/SmallBlocks.h"

using namespace eng;

namespace {

// A block given back is the next one handed out for its size; every block is aligned for any type.
TEST(SmallBlocksTest, FreedBlocksAreHandedOutAgainBySize) {
  for (std::size_t size : {1u, 16u, 17u, 200u, 512u}) {
    void* a = SmallBlocks::Allocate(size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u) << size;
    SmallBlocks::Free(a, size);
    EXPECT_EQ(SmallBlocks::Allocate(size), a) << size;
    SmallBlocks::Free(a, size);
  }
  // Beyond the largest size the heap serves, and takes it back.
  void* big = SmallBlocks::Allocate(4096);
  static_cast<unsigned char*>(big)[4095] = 1;
  SmallBlocks::Free(big, 4096);
}

// Small and large captures alike: called with their arguments, moved, and destroyed exactly once.
TEST(InlineFunctionTest, HoldsCallsMovesAndDestroysItsCallable) {
  auto life = std::make_shared<int>(0);
  std::array<double, 16> large{};  // too big to sit inside
  large[15] = 2.0;
  InlineFunction<double(double)> small = [life](double x) { return x + *life; };
  InlineFunction<double(double)> big = [life, large](double x) { return x * large[15]; };
  EXPECT_EQ(life.use_count(), 3);
  EXPECT_EQ(small(1.5), 1.5);
  EXPECT_EQ(big(1.5), 3.0);

  InlineFunction<double(double)> moved = std::move(big);
  EXPECT_FALSE(big);
  EXPECT_EQ(moved(2.0), 4.0);
  moved = std::move(small);
  EXPECT_EQ(life.use_count(), 2);  // the big one went when it was replaced
  EXPECT_EQ(moved(2.0), 2.0);
  moved = nullptr;
  EXPECT_EQ(life.use_count(), 1);
  EXPECT_FALSE(moved);
}

TEST(InlineFunctionTest, EmptyFunctionsMakeEmptyOnes) {
  std::function<void()> none;
  void (*nothing)() = nullptr;
  EXPECT_FALSE(InlineFunction<void()>(none));
  EXPECT_FALSE(InlineFunction<void()>(nothing));
  EXPECT_FALSE(InlineFunction<void()>(nullptr));
  int calls = 0;
  std::function<void()> some = [&] { ++calls; };
  InlineFunction<void()> held = some;  // a copy of a std::function
  held();
  some();
  EXPECT_EQ(calls, 2);
}

}  // namespace
