#pragma once
// Every achievement in a recycling list. Claiming one shows the damage profit it adds; the OK of
// that notice may be followed by an interstitial.
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class RecycleList;
class ScrollRect;
class Text;
}  // namespace eng

class AchievementData;

class AchievementWindow : public BaseWindowWrapper<AchievementWindow> {
 public:
  eng::Weak<eng::Button> btnClose;
  eng::Weak<eng::Node> achievementTemplate;
  eng::Weak<eng::RecycleList> circularScroll;
  std::vector<std::shared_ptr<AchievementData>> dataList;
  eng::Weak<eng::Node> completePanel;
  eng::Weak<eng::Text> txtTip;
  eng::Weak<eng::Button> btnOK;
  eng::Weak<eng::ScrollRect> SR;

  void InitCtrl() override;
  void OnOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  // The list hands a cell its item (ID counts from 1).
  void ScrollCallBack(eng::Node* cell, int ID);
  void ShowComplete(float profit);
  void OnOKClick();
  void OnCloseClick();

 private:
  // One frame after opening the list scrolls back to the top.
  eng::Routine CoDelay();
};
