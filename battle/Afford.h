#pragma once
// How long the player waits for a price at today's income (the whole building's income per second).
#include <cstdint>
#include <string>
#include <utility>

#include "base/TextMemo.h"

namespace Afford {

// Seconds until the money balance reaches price at today's income: 0 when it already does, a
// negative number when nothing is earned.
double SecondsToAfford(double price);
// "about 5 min" for a price more than a minute away; empty when it is nearer or cannot be told.
std::string TimeToAfford(double price);
// The text for a wait of that many seconds ("5 min", "3 h", "2 d").
std::string WaitText(double seconds);

// A wait as a label reads it: a count of minutes, hours or days (rounded up), "a long time", or
// nothing to show.
struct Wait {
  enum class Unit : uint8_t { None, Minutes, Hours, Days, Long };
  Unit unit = Unit::None;
  long long count = 0;
  bool operator==(const Wait&) const = default;
};
// The wait WaitText writes for that many seconds.
Wait WaitOf(double seconds);
// The wait TimeToAfford(price) shows (None: no text).
Wait WaitFor(double price);

// The wait label of one price ("in 5 min"), kept and remade only when the wait it reads or the
// language changes: the floor panels ask for it on every change of the balance.
class EtaText {
 public:
  // TimeToAfford(price), from the kept text while it reads the same.
  const std::string& For(double price);

 private:
  TextMemo<std::pair<Wait, unsigned>> memo_;
};

}  // namespace Afford
