#include "base/AcNumMgr.h"

#include <cmath>

#include "engine/text/NumText.h"

std::string AcNumMgr::ACNum(double num, bool getFloat, int unitCount) {
  double limit = std::pow(10.0, unitCount);
  if (num < limit) return eng::FormatNumber(num, getFloat ? "#0.0" : "#0");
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
  for (int i = 0; i < unitCount && limit < (1LL << 40); ++i) limit *= 10;
  if (num < limit) return eng::FormatNumber(num, getFloat ? "#0.0" : "#0");
  int count = 0;
  long long n = num;
  while (n >= limit) {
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
  const UnitTable& table = AcNumMgr::Units();
  if (Units < 1 || !table.count || !table.part || table.count() <= Units) return "";
  return table.part(Units - 1);
}
