#pragma once
// Interstitials never cover a reward or a celebration: while one of those windows is open the ad
// facade keeps its request and shows it when the window has closed.
#include <string_view>

namespace AdHold {

// The windows that hand out a reward or celebrate something.
bool IsRewardWindow(std::string_view windowName);
// One of them is open (or closing), or another celebration is on screen.
bool RewardOnScreen();
// Gives the ad facade the rule above.
void Install();

}  // namespace AdHold
