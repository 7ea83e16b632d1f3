#pragma once
// The prize wheel: after a rewarded ad the wheel makes three full turns and stops with the winning
// slot at the top, then pays it. Spin and close taps are ignored while it turns.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/screens/SpinView.h"

namespace eng {
class Button;
}

class SpinWindow : public BaseWindowWrapper<SpinWindow> {
 public:
  eng::TweenHandle tweener;
  eng::Weak<eng::Button> btnSpin;
  eng::Weak<eng::Button> btnClose;
  eng::Weak<eng::Node> spinParent;
  std::vector<std::shared_ptr<SpinView>> viewList;

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void RefreshList();
  void OnSpinClick();
  void SuccessAD();
  void StartSpin();
  void OnCloseClick();
  // A turn is running.
  bool IsSpinning() const { return tweener.IsActive(); }
  void Update() override;
  int tickSlot = -1;  // the slot under the pointer at the last frame of a turn
  // The ad paid while it was still on screen: the wheel turns once the ad has closed, so the
  // player sees the turn.
  bool turnAfterAd = false;

 private:
  void OnSpinEnd(int index);
};
