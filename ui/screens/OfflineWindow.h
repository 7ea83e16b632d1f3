#pragma once
// Earnings while away: the building's income over the counted absence, offered once more on
// return. Close takes nothing, the rewarded ad pays it twice, 50 diamonds pay it three times.
#include <cstdint>

#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class AnimText;

class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
 public:
  eng::Weak<eng::Button> btnClose;
  eng::Weak<eng::Text> txtCount;
  eng::Weak<AnimText> countUp;
  eng::Weak<eng::Button> btnAD;
  eng::Weak<eng::Button> btnDiamond;
  eng::Weak<eng::Text> txtCost;
  int diamondCost = 50;
  // The single amount: income per second times the absence.
  double reward = 0.0;

  // Opens with the absence in seconds; stays closed when the building earns nothing.
  void OpenWindow(int64_t _offlineTime);

  void InitCtrl() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnCloseClick();
  void OnADClick();
  void SuccessAD();
  void OnDiamondClick();
  void Collect(int mul);
};
