#pragma once
// Interstitials never cover a reward or a celebration: while one of those windows is open the ad
// facade keeps its request and shows it when the window has closed. A rewarded ad that ends
// without paying says so, and so does an ad button tapped while no ad is ready.
#include <string_view>

namespace AdHold {

// The windows that hand out a reward or celebrate something.
bool IsRewardWindow(std::string_view windowName);
// One of them is open (or closing), or another celebration is on screen.
bool RewardOnScreen();
// A rewarded ad ended without its reward: a line over the window that asked for it.
void RewardMissed();
// An ad button was tapped with no rewarded ad to show: a line over the window on top.
void RewardNotReady();
// Gives the ad facade the rule above and the line.
void Install();

}  // namespace AdHold
