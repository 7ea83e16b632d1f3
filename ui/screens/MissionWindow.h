#pragma once
// The three current missions. Collecting one slides its row out; until the slide ends the list
// does not refresh and the close button is ignored, then the row with the new mission slides in.
#include <memory>
#include <vector>

#include "base/Box.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/screens/MissionView.h"

namespace eng {
class Button;
}

class MissionWindow : public BaseWindowWrapper<MissionWindow> {
 public:
  eng::Weak<eng::Button> btnClose;
  bool inAnim = false;
  eng::Weak<eng::Node> missionTemplate;
  std::vector<std::shared_ptr<MissionView>> viewList;

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void MissionValueChange(const Objs& objs);
  // [0] int: the completed slot.
  void MissionComplete(const Objs& objs);
  void RefreshList();
  // The slide-out has ended.
  void CheckAnim();
  void OnCloseClick();
};
