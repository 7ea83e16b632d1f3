/*
 * Turns big numbers into short label texts by dividing by 1000 and counting the divisions; GetUnit
 * turns that count into a suffix. Only the double ACNum consults g_notation, and it may hand the
 * number to Exponent instead. The suffixes come from the shared table behind Units, so they stay
 * empty until its functions are filled in.
 */
#include "base/AcNumMgr.h"

#include <cmath>

#include "engine/text/NumText.h"

namespace {
AcNumMgr::Notation g_notation = AcNumMgr::Notation::Suffix;
}

void AcNumMgr::SetNotation(Notation notation) { g_notation = notation; }
AcNumMgr::Notation AcNumMgr::CurrentNotation() { return g_notation; }

std::string AcNumMgr::Exponent(double num, Notation notation) {
  int e = static_cast<int>(std::floor(std::log10(num)));
  // Integer division truncates toward zero, so negative exponents need their own rounding down: 14
  // becomes 12, -1 becomes -3.
  if (notation == Notation::Engineering) e = e >= 0 ? e / 3 * 3 : -((-e + 2) / 3 * 3);
  double places = notation == Notation::Engineering ? 10.0 : 100.0;
  double m = std::round(num / std::pow(10.0, e) * places) / places;
  // Rounding may carry into the next power: 9.999e5 is 1.00e6, 999.96e3 is 1.0e6.
  double top = notation == Notation::Engineering ? 1000.0 : 10.0;
  if (m >= top) {
    m /= top;
    e += notation == Notation::Engineering ? 3 : 1;
  }
  return eng::FormatNumber(m, notation == Notation::Engineering ? "0.0" : "0.00") + "e" + std::to_string(e);
}

std::string AcNumMgr::ACNum(double num, bool getFloat, int unitCount) {
  double limit = std::pow(10.0, unitCount);
  if (num < limit) return eng::FormatNumber(num, getFloat ? "#0.0" : "#0");
  // Infinity stays on the suffix path, since its logarithm has no int value for Exponent to use.
  if (g_notation != Notation::Suffix && std::isfinite(num)) return Exponent(num, g_notation);
  int count = 0;
  // A NaN or infinite value would never drop below the limit: stop once no suffix is left.
  while (num >= limit && count < 100000) {
    num /= 1000.0;
    ++count;
    if (std::isinf(num)) break;
  }
  return eng::FormatNumber(num, "##.#") + GetUnit(count);
}

std::string AcNumMgr::ACNum(int num, bool getFloat, int unitCount) {
  long long limit = 1;
  // The cap ends the growth at 10^13, above any int, so a large unitCount cannot overflow limit.
  for (int i = 0; i < unitCount && limit < (1LL << 40); ++i) limit *= 10;
  if (num < limit) return eng::FormatNumber(num, getFloat ? "#0.0" : "#0");
  int count = 0;
  long long n = num;
  while (n >= limit) {
    // 1999 with unitCount 3 becomes 1 and the first suffix; the fraction is dropped.
    n /= 1000;
    ++count;
  }
  return std::to_string(n) + GetUnit(count);
}

std::string AcNumMgr::ACNumToRound(double num, int unitCount) {
  double limit = std::pow(10.0, unitCount);
  if (num < limit) return eng::FormatNumber(num, "0");
  int count = 0;
  while (num >= limit && count < 100000 && !std::isinf(num)) {
    num /= 1000.0;
    ++count;
  }
  return eng::FormatNumber(num, "0") + GetUnit(count);
}

std::string AcNumMgr::GetNumToUnit(double num) {
  int count = 0;
  // Exactly 1000 is not divided, so it has no suffix, while 1001 takes the first one.
  while (num > 1000.0 && count < 100000 && !std::isinf(num)) {
    num /= 1000.0;
    ++count;
  }
  return GetUnit(count);
}

AcNumMgr::UnitTable& AcNumMgr::Units() {
  static UnitTable table;
  return table;
}

std::string AcNumMgr::GetUnit(int Units) {
  // The parameter hides the function Units, hence the qualified call.
  const UnitTable& table = AcNumMgr::Units();
  if (Units < 1 || !table.count || !table.part || table.count() <= Units) return "";
  return table.part(Units - 1);
}
