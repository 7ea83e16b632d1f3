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
};
Hooks& hooks();

double GetAllIncome(int scale);
void OpenOfflineWindow(int64_t offTime);

}  // namespace ProgressionLinks
