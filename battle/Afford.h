#pragma once
// How long the player waits for a price at today's income (the whole building's income per second).
#include <string>

namespace Afford {

// Seconds until the money balance reaches price at today's income: 0 when it already does, a
// negative number when nothing is earned.
double SecondsToAfford(double price);
// "about 5 min" for a price more than a minute away; empty when it is nearer or cannot be told.
std::string TimeToAfford(double price);
// The text for a wait of that many seconds ("5 min", "3 h", "2 d").
std::string WaitText(double seconds);

}  // namespace Afford
