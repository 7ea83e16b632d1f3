/*
 * Keeps the overlay's state in plain fields and passes a press on close to the handler that the
 * network set.
 */
#include "sdk/sim/AdOverlayPresenter.h"

#include <cmath>

void HeadlessAdOverlay::Show(AdFormat kind, float seconds) {
  visible_ = true;
  kind_ = kind;
  seconds_ = seconds;
  closeVisible_ = false;
  ++showCount_;
  UpdateCountdown(seconds);
}

void HeadlessAdOverlay::UpdateCountdown(float secondsLeft) {
  secondsLeft_ = secondsLeft > 0.f ? secondsLeft : 0.f;
  // The offset hides float residue: 3.00005 seconds still reads 3, and 2.5 reads 3 too.
  countdownLabel_ = static_cast<int>(std::ceil(secondsLeft_ - 1e-4f));
}

void HeadlessAdOverlay::ShowCloseButton() {
  closeVisible_ = true;
  if (autoClose) PressClose();
}

void HeadlessAdOverlay::Hide() {
  visible_ = false;
  closeVisible_ = false;
}

bool HeadlessAdOverlay::PressClose() {
  if (!visible_) return false;
  NotifyClosePressed();
  return true;
}
