#include "progression/ProgressionLinks.h"

namespace ProgressionLinks {

Hooks& hooks() {
  static Hooks h;
  return h;
}

double GetAllIncome(int scale) { return hooks().allIncome ? hooks().allIncome(scale) : 0.0; }

void OpenOfflineWindow(int64_t offTime) {
  if (hooks().openOffline) hooks().openOffline(offTime);
}

}  // namespace ProgressionLinks
