#include "ui/screens/AdHold.h"

#include "sdk/AdManager.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

namespace AdHold {

bool IsRewardWindow(std::string_view windowName) {
  static constexpr std::string_view kRewardWindows[] = {
      "NewFloorWindow", "OfflineWindow",   "GoldItemWindow", "TipGiftWindow",
      "FlyRewardWindow", "ResetFloorWindow", "SpinWindow",     "AchievementWindow",
  };
  for (std::string_view w : kRewardWindows)
    if (w == windowName) return true;
  return false;
}

bool RewardOnScreen() {
  // Shown, not just open: a window playing its closing animation is still on screen.
  for (const auto& [name, weak] : WindowMgr::Instance()->allList) {
    BaseWindow* w = weak.get();
    if (w && IsRewardWindow(name) && w->node()->activeSelf()) return true;
  }
  return false;
}

void Install() {
  if (AdManager* ads = AdManager::Instance()) ads->SetInterstitialHold([] { return RewardOnScreen(); });
}

}  // namespace AdHold
