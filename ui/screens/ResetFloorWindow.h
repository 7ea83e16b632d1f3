#pragma once
// The floor reset (prestige) window: the floor's current and next stage and the profit after the
// reset, which a rewarded ad pays for.
#include "engine/core/Object.h"
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng
class RoadControl;

class ResetFloorWindow : public BaseWindowWrapper<ResetFloorWindow> {
 public:
  eng::Text* txtCurStage = nullptr;
  eng::Text* txtNextStage = nullptr;
  eng::Text* txtProfit = nullptr;
  eng::Image* imgIcon = nullptr;
  eng::Button* btnClose = nullptr;
  eng::Button* btnReset = nullptr;
  // The floor being reset; reads empty once that floor is gone.
  eng::Weak<RoadControl> roadControl;

  void InitCtrl() override;
  void InitMsg() override;
  void ClearMsg() override;
  void SetData(RoadControl* _roadControl);
  void Refresh();
  void OnCloseClick();
  void OnResetClick();
  void SuccessAD();

 private:
  // The floor the ad was watched for (the window may show another by the time it pays).
  eng::Weak<RoadControl> adFloor_;
};
