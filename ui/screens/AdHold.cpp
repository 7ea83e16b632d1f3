#include "ui/screens/AdHold.h"

#include "base/Lang.h"
#include "battle/AutoTipGBMgr.h"
#include "sdk/AdManager.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

namespace AdHold {

bool IsRewardWindow(std::string_view windowName) {
  static constexpr std::string_view kRewardWindows[] = {
      "NewFloorWindow",  "OfflineWindow",    "GoldItemWindow", "TipGiftWindow",
      "FlyRewardWindow", "ResetFloorWindow", "SpinWindow",     "AchievementWindow",
      "RewardCardWindow",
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

void RewardMissed() {
  // Over the window that asked for the ad, so the player sees why nothing came.
  BaseWindow* top = WindowMgr::Instance()->TopWindow();
  if (top) AutoTipGBMgr::TipAc(0, Lang::Get("ad.noReward"), top->node());
}

void RewardNotReady() {
  BaseWindow* top = WindowMgr::Instance()->TopWindow();
  if (top) AutoTipGBMgr::TipAc(0, Lang::Get("ad.notReady"), top->node());
}

void Install() {
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  ads->SetInterstitialHold([] { return RewardOnScreen(); });
  ads->SetRewardMissedHandler([] { RewardMissed(); });
  ads->SetRewardNotReadyHandler([] { RewardNotReady(); });
}

}  // namespace AdHold
