#pragma once
// Progression's calls into the layers above it (the balance formulas of the battle, the offline
// window of the screens): filled in by those layers at start-up. Unfilled (progression tests
// that run without them), a call does nothing and reads 0.
#include <cstdint>
#include <functional>

namespace ProgressionLinks {

struct Hooks {
  std::function<double(int)> allIncome;              // CulMgr.GetAllIncome(scale)
  std::function<void(int64_t offTime)> openOffline;  // OfflineWindow.OpenWindow(offTime)
  std::function<bool(int bh)> floorOpen;             // floor index bh is unlocked in some world
};
Hooks& hooks();

double GetAllIncome(int scale);
void OpenOfflineWindow(int64_t offTime);
// Whether the player has floor index bh (0 to 9) open in either world. Unfilled, nothing is known
// to limit the floors and every floor counts as open.
bool FloorOpen(int bh);

}  // namespace ProgressionLinks
