#pragma once
// What the scenario runner's ad commands call:
//   ads on|off     SetAvailable(true|false)
//   ads fill RATE  SetFillRate(RATE)            RATE from 0 to 1
//   ads watch      SetNextShowOutcome(Watch)    the next ad plays to its end and closes
//   ads skip       SetNextShowOutcome(Skip)     the next ad is closed at once, before its reward
//   ads fail       SetNextShowOutcome(Fail)     the next ad fails to show
//   events         TakeEventLines()
//
// Event lines, one per event logged since the previous read:
//   "<service> <kind> <name>"                 when the event has no fields
//   "<service> <kind> <name> <fields>"        fields as one compact JSON object, keys in order
// for example
//   analytics design minutes:1
//   analytics ad ad_Total_Reward_Showed {"action":"Show","type":"RewardedVideo","network":"SimAdNetwork"}
//   social app_event ad_Reward_Count_1
// Services: analytics (kinds init, design, progression, ad, impression) and social (kinds init,
// activation, app_event).
//
// The controls need the simulated network to be the ad SDK in use; otherwise they return false
// with the reason in *error. Ads play in game time: a headless run steps through the countdown.
#include <string>
#include <vector>

#include "sdk/sim/SimAdNetwork.h"

class AdSimControl {
 public:
  static bool SetAvailable(bool on, std::string* error = nullptr);
  static bool SetFillRate(double rate, std::string* error = nullptr);
  static bool SetNextShowOutcome(SimShowOutcome outcome, std::string* error = nullptr);
  // The player presses the overlay's close (or skip) button.
  static bool PressClose(std::string* error = nullptr);
  // A full-screen simulated ad is on screen.
  static bool IsShowingAd();
  static std::vector<std::string> TakeEventLines();
};
