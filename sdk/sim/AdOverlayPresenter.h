#pragma once
// How the simulated ad network puts an ad on screen: a full-screen overlay with a countdown,
// after which a close button appears, and a banner strip. The network tells the presenter what to
// show; the presenter tells the network when the player presses close (before the countdown ends
// that is a skip).
#include <functional>

#include "sdk/AdSdk.h"

class AdOverlayPresenter {
 public:
  virtual ~AdOverlayPresenter() = default;
  virtual void Show(AdFormat kind, float seconds) = 0;
  virtual void UpdateCountdown(float secondsLeft) = 0;
  virtual void ShowCloseButton() = 0;
  virtual void Hide() = 0;
  virtual void SetBannerVisible(bool visible) = 0;

  // Set by the network that owns the presenter.
  void SetCloseHandler(std::function<void()> onClose) { onClose_ = std::move(onClose); }

 protected:
  void NotifyClosePressed() {
    if (onClose_) onClose_();
  }

 private:
  std::function<void()> onClose_;
};

// No window: keeps the overlay's state so that tests and scenarios can read it and press close.
// By default it presses close itself as soon as the button appears, like a player who watches
// every ad to the end; turn autoClose off to press it by hand.
class HeadlessAdOverlay : public AdOverlayPresenter {
 public:
  void Show(AdFormat kind, float seconds) override;
  void UpdateCountdown(float secondsLeft) override;
  void ShowCloseButton() override;
  void Hide() override;
  void SetBannerVisible(bool visible) override { bannerVisible_ = visible; }

  // The player presses close (or skip, while the countdown runs). False when nothing is shown.
  bool PressClose();

  bool visible() const { return visible_; }
  AdFormat kind() const { return kind_; }
  float seconds() const { return seconds_; }
  float secondsLeft() const { return secondsLeft_; }
  // Whole seconds left, rounded up: what the countdown label reads.
  int countdownLabel() const { return countdownLabel_; }
  bool closeButtonVisible() const { return closeVisible_; }
  bool bannerVisible() const { return bannerVisible_; }
  int showCount() const { return showCount_; }

  bool autoClose = true;

 private:
  bool visible_ = false;
  AdFormat kind_ = AdFormat::Rewarded;
  float seconds_ = 0.f;
  float secondsLeft_ = 0.f;
  int countdownLabel_ = 0;
  bool closeVisible_ = false;
  bool bannerVisible_ = false;
  int showCount_ = 0;
};
