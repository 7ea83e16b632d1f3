/*
 * Keeps the reset callbacks in one list built on first use, and empties it before running them, so
 * a callback may register anew.
 */
#include "base/Singleton.h"

std::vector<std::function<void()>>& SingletonRegistry::Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

void SingletonRegistry::AddReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void SingletonRegistry::ResetAllForTests() {
  auto resets = std::move(Resets());
  Resets().clear();
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}
