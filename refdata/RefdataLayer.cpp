/*
 * Gives the number display two functions that read the units table when called, not at
 * registration; a null record yields an empty suffix.
 */
#include "refdata/RefdataLayer.h"

#include "base/AcNumMgr.h"
#include "refdata/RefUnits.h"

void RefdataLayer::Register() {
  AcNumMgr::Units() = {
      [] { return static_cast<int64_t>(RefUnits::cacheMap.size()); },
      [](int row) {
        const RefUnits* unit = RefUnits::GetRef(row);
        return unit ? unit->Part : std::string();
      },
  };
}
