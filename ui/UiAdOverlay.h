#pragma once
// The simulated ad drawn in the window: a full-screen card on the top UI layer with a countdown,
// a skip button while it runs (skipping forfeits a reward) and a close button once it is over;
// and a banner strip along the bottom edge.
#include "engine/core/Object.h"
#include "sdk/sim/AdOverlayPresenter.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

class UiAdOverlay : public AdOverlayPresenter {
 public:
  void Show(AdFormat kind, float seconds) override;
  void UpdateCountdown(float secondsLeft) override;
  void ShowCloseButton() override;
  void Hide() override;
  void SetBannerVisible(bool visible) override;

  eng::Node* overlay() const { return overlay_.get(); }

 private:
  void Build();
  eng::Weak<eng::Node> overlay_;
  eng::Weak<eng::Node> banner_;
  eng::Weak<eng::Text> countdown_;
  eng::Weak<eng::Text> title_;
  eng::Weak<eng::Node> close_;
  eng::Weak<eng::Node> skip_;
  AdFormat kind_ = AdFormat::Rewarded;
};
