#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/AniProxy.h"

namespace {

// Handlers run over the list as it was when the call began, whatever they add or remove on the way;
// each owner removes the last handler it added.
TEST(MulticastActionTest, InvokeRunsTheListAsItWasWhenItBegan) {
  MulticastAction action;
  std::vector<std::string> ran;
  int a = 0, b = 0, c = 0;
  action.Add(&a, [&] {
    ran.push_back("a");
    action.Remove(&b);                                  // still runs this time
    action.Add(&c, [&] { ran.push_back("c"); });       // runs from the next time on
  });
  action.Add(&b, [&] { ran.push_back("b"); });
  action.Invoke();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(action.size(), 2u);

  ran.clear();
  action.Remove(&a);
  action.Invoke();
  EXPECT_EQ(ran, (std::vector<std::string>{"c"}));

  // Two under one owner: the later one goes first.
  action.Add(&c, [&] { ran.push_back("c2"); });
  action.Remove(&c);
  ran.clear();
  action.Invoke();
  EXPECT_EQ(ran, (std::vector<std::string>{"c"}));
  action.Remove(&c);
  action.Remove(&c);  // nothing left under that owner
  EXPECT_TRUE(action.empty());
  action.Invoke();
}

// A copy has the handlers the original had then; changing either leaves the other as it was.
TEST(MulticastActionTest, CopiesChangeApart) {
  MulticastAction action;
  int ran = 0, owner = 0;
  action.Add(&owner, [&] { ran += 1; });
  MulticastAction copy = action;
  copy.Add(&owner, [&] { ran += 10; });
  action.Invoke();
  EXPECT_EQ(ran, 1);
  copy.Invoke();
  EXPECT_EQ(ran, 12);
  action.Remove(&owner);
  EXPECT_TRUE(action.empty());
  EXPECT_EQ(copy.size(), 2u);
}

}  // namespace
