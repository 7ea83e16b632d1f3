/*
 * Forwards progression's calls to the callbacks in one shared Hooks object, with a fallback for
 * each one left empty.
 */
#include "progression/ProgressionLinks.h"

namespace ProgressionLinks {

// Built on first use, so filling it does not depend on static initialisation order.
Hooks& hooks() {
  static Hooks h;
  return h;
}

double GetAllIncome(int scale) { return hooks().allIncome ? hooks().allIncome(scale) : 0.0; }

bool FloorOpen(int bh) { return hooks().floorOpen ? hooks().floorOpen(bh) : true; }

void OpenOfflineWindow(int64_t offTime) {
  if (hooks().openOffline) hooks().openOffline(offTime);
}

}  // namespace ProgressionLinks
