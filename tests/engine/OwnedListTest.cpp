/*
 * Takes one element by index from lists of one and five, checking that it arrives alive, the
 * others keep their order, and each element dies with its owner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/OwnedList.h"

namespace {

// Counts how many of its kind have been destroyed, so that a lost or doubled delete shows.
struct Counted {
  explicit Counted(int v, int& gone) : value(v), destroyed(&gone) {}
  ~Counted() { ++*destroyed; }
  int value;
  int* destroyed;
};

TEST(OwnedListTest, TakeAtKeepsTheRestInOrderAndOwnsWhatItTakes) {
  struct Case {
    const char* name;
    int size;
    int at;
  };
  const Case cases[] = {{"the only one", 1, 0}, {"the first", 5, 0}, {"a middle one", 5, 2}, {"the last", 5, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the inner block because the elements still in the list write to it from
    // their destructors when that block ends.
    int gone = 0;
    {
      std::vector<std::unique_ptr<Counted>> list;
      for (int i = 0; i < c.size; ++i) list.push_back(std::make_unique<Counted>(i, gone));
      std::unique_ptr<Counted> taken = eng::TakeAt(list, static_cast<size_t>(c.at));
      ASSERT_TRUE(taken);
      EXPECT_EQ(taken->value, c.at);
      EXPECT_EQ(gone, 0) << "nothing is destroyed by the move";
      std::vector<int> rest;
      for (auto& p : list) rest.push_back(p->value);
      std::vector<int> want;
      for (int i = 0; i < c.size; ++i)
        if (i != c.at) want.push_back(i);
      EXPECT_EQ(rest, want);
      taken.reset();
      EXPECT_EQ(gone, 1);
    }
    // For size 5, the reset brought the count to 1 and the list's end added the other 4.
    EXPECT_EQ(gone, c.size) << "every element destroyed once";
  }
}

}  // namespace
