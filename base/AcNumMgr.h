#pragma once
// The big-number display with unit suffixes that every money, diamond and cost label uses.
#include <cstdint>
#include <functional>
#include <string>

#include "base/Singleton.h"

class AcNumMgr : public Singleton<AcNumMgr> {
 public:
  // num below 10^unitCount: "#0" (or "#0.0" with getFloat); above: divided by 1000 while it stays
  // at least 10^unitCount, shown with "##.#" and the suffix of the number of divisions.
  static std::string ACNum(double num, bool getFloat, int unitCount);
  // The same for integers, dividing with truncation.
  static std::string ACNum(int num, bool getFloat, int unitCount);
  // Like ACNum with the number part always rounded to an integer.
  static std::string ACNumToRound(double num, int unitCount);
  // Only the suffix; empty for values up to 1000.
  static std::string GetNumToUnit(double num);
  // The suffix for 1000 to the power Units; empty past the table.
  static std::string GetUnit(int Units);

  // How big numbers are written: the units table's suffixes (1.5K), scientific (1.23e15) or
  // engineering, with exponents in steps of three (123.4e12). Numbers below 10^unitCount are
  // written the same in all three.
  enum class Notation { Suffix = 0, Scientific = 1, Engineering = 2 };
  static void SetNotation(Notation notation);
  static Notation CurrentNotation();
  // num (at least 1) in scientific or engineering notation.
  static std::string Exponent(double num, Notation notation);

  // The suffix table (the units table's rows in order), filled by the table layer once it loads:
  // how many rows there are and the suffix of a row.
  struct UnitTable {
    std::function<int64_t()> count;
    std::function<std::string(int row)> part;
  };
  static UnitTable& Units();
};
