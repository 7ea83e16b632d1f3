/*
 * Turns a price into the time until cash covers it, and that time into translated text.
 * SecondsToAfford divides the missing amount by income, WaitOf rounds the result up to a count of
 * one unit, and UnitText and InText word it. EtaText keeps the text and rebuilds it only when the
 * rounded wait or the language edition changes.
 */
#include "battle/Afford.h"

#include <cmath>

#include "base/Lang.h"
#include "battle/CulMgr.h"
#include "progression/CurrencyMgr.h"

namespace Afford {

namespace {

std::string UnitText(const Wait& w) {
  switch (w.unit) {
    case Wait::Unit::Minutes: return Lang::Format("afford.min", w.count);
    case Wait::Unit::Hours: return Lang::Format("afford.hour", w.count);
    case Wait::Unit::Days: return Lang::Format("afford.day", w.count);
    case Wait::Unit::Long: return Lang::Get("afford.long");
    case Wait::Unit::None: break;
  }
  return std::string();
}

std::string InText(const Wait& w) {
  if (w.unit == Wait::Unit::None) return std::string();
  return Lang::Format("afford.in", UnitText(w));
}

}  // namespace

double SecondsToAfford(double price) {
  const CurrencyMgr* cash = CurrencyMgr::Instance();
  double missing = price - cash->Money() - cash->TempMoney();
  if (missing <= 0.0) return 0.0;
  double income = CulMgr::Instance()->GetAllIncome(1);
  // The negated comparison also refuses a NaN income. -1 marks a price that present income cannot
  // reach.
  if (!(income > 0.0) || !std::isfinite(missing / income)) return -1.0;
  return missing / income;
}

Wait WaitOf(double seconds) {
  // Rounding up never promises too early: 61 s is 2 minutes, 3601 s is 2 hours, and 172800 s is
  // the first wait given in days, as 2.
  if (seconds < 3600.0) return {Wait::Unit::Minutes, static_cast<long long>(std::ceil(seconds / 60.0))};
  if (seconds < 48.0 * 3600.0) return {Wait::Unit::Hours, static_cast<long long>(std::ceil(seconds / 3600.0))};
  double days = std::ceil(seconds / 86400.0);
  if (days > 999.0) return {Wait::Unit::Long, 0};
  return {Wait::Unit::Days, static_cast<long long>(days)};
}

Wait WaitFor(double price) {
  double s = SecondsToAfford(price);
  // Catches 0 (affordable now) and -1 (out of reach) too; all of them give an empty text.
  if (s <= 60.0) return {};
  return WaitOf(s);
}

std::string WaitText(double seconds) { return UnitText(WaitOf(seconds)); }

std::string TimeToAfford(double price) { return InText(WaitFor(price)); }

const std::string& EtaText::For(double price) {
  const Wait w = WaitFor(price);
  // The key holds the rounded wait, not the price, so a wait falling from 170 s to 130 s stays at
  // 3 minutes and reuses the text.
  return memo_.Get({w, Lang::Edition()}, [&w] { return InText(w); });
}

}  // namespace Afford
