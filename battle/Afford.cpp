#include "battle/Afford.h"

#include <cmath>

#include "base/Lang.h"
#include "battle/CulMgr.h"
#include "progression/CurrencyMgr.h"

namespace Afford {

double SecondsToAfford(double price) {
  const CurrencyMgr* cash = CurrencyMgr::Instance();
  double missing = price - cash->Money() - cash->TempMoney();
  if (missing <= 0.0) return 0.0;
  double income = CulMgr::Instance()->GetAllIncome(1);
  if (!(income > 0.0) || !std::isfinite(missing / income)) return -1.0;
  return missing / income;
}

std::string WaitText(double seconds) {
  if (seconds < 3600.0) return Lang::Format("afford.min", static_cast<long long>(std::ceil(seconds / 60.0)));
  if (seconds < 48.0 * 3600.0) return Lang::Format("afford.hour", static_cast<long long>(std::ceil(seconds / 3600.0)));
  double days = std::ceil(seconds / 86400.0);
  if (days > 999.0) return Lang::Get("afford.long");
  return Lang::Format("afford.day", static_cast<long long>(days));
}

std::string TimeToAfford(double price) {
  double s = SecondsToAfford(price);
  if (s <= 60.0) return std::string();
  return Lang::Format("afford.in", WaitText(s));
}

}  // namespace Afford
