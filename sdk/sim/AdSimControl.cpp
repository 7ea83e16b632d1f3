/*
 * Static controls that look up the simulated network anew on each call, so a change of ad SDK is
 * noticed. They alter the network's settings or press the overlay; the ads react as the network
 * ticks. Event lines come from the shared event log instead.
 */
#include "sdk/sim/AdSimControl.h"

#include <cmath>

#include "sdk/SDKServices.h"
#include "sdk/sim/EventLog.h"

namespace {

SimAdNetwork* Sim(std::string* error) {
  SDKServices* svc = SDKServices::Instance();
  svc->GetAdSdk();  // the default is the simulated network
  SimAdNetwork* sim = svc->SimNetwork();
  if (!sim && error) *error = "the simulated ad network is not the ad SDK in use";
  return sim;
}

}  // namespace

bool AdSimControl::SetAvailable(bool on, std::string* error) {
  SimAdNetwork* sim = Sim(error);
  if (!sim) return false;
  sim->SetAvailable(on);
  return true;
}

bool AdSimControl::SetFillRate(double rate, std::string* error) {
  // NaN would slip through both comparisons, hence the separate finite check.
  if (!std::isfinite(rate) || rate < 0.0 || rate > 1.0) {
    if (error) *error = "the fill rate must be a number from 0 to 1";
    return false;
  }
  SimAdNetwork* sim = Sim(error);
  if (!sim) return false;
  sim->SetFillRate(static_cast<float>(rate));
  return true;
}

bool AdSimControl::SetNextShowOutcome(SimShowOutcome outcome, std::string* error) {
  SimAdNetwork* sim = Sim(error);
  if (!sim) return false;
  sim->SetNextShowOutcome(outcome);
  return true;
}

bool AdSimControl::PressClose(std::string* error) {
  SimAdNetwork* sim = Sim(error);
  if (!sim) return false;
  auto* headless = dynamic_cast<HeadlessAdOverlay*>(&sim->presenter());
  if (!sim->IsShowing()) {
    if (error) *error = "no ad is on screen";
    return false;
  }
  // The press sets a flag in the network, and the ad closes on a later tick, not here.
  if (headless) return headless->PressClose();
  if (error) *error = "the overlay on screen is pressed through the UI";
  return false;
}

bool AdSimControl::IsShowingAd() {
  SimAdNetwork* sim = Sim(nullptr);
  return sim && sim->IsShowing();
}

std::vector<std::string> AdSimControl::TakeEventLines() {
  std::vector<std::string> lines;
  // Reading empties the queue, so another reader of the same log won't get these events.
  for (const auto& r : SDKServices::Instance()->Events().TakeNew()) lines.push_back(r.Line());
  return lines;
}
