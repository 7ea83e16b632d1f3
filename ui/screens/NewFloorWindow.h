#pragma once
// The new-floor notice: the enemy figure of the floor just unlocked on the current world's stage.
// It hides the top bar while it is open; its OK button asks for an interstitial (paced by the ad
// service) on every floor but the first.
#include <vector>

#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class Node;
}  // namespace eng
class EnemyView;

class NewFloorWindow : public BaseWindowWrapper<NewFloorWindow> {
 public:
  std::vector<eng::Node*> enemyShow;
  EnemyView* enemyView = nullptr;
  eng::Button* btnClose = nullptr;
  int bh = 0;

  void InitCtrl() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnClose() override;
  // Shows the current world's stage (the world lifecycle calls it at every world start).
  void SetModel();
  // The stage shows the enemy of floor bh.
  void SetModel(int bh);
  using BaseWindowWrapper<NewFloorWindow>::OpenThis;
  // Opened by the floor just unlocked.
  static void OpenThis(int _bh);
  // Closes the notice and brings the top bar back.
  static void CloseThis();
  void OnOKClick();
};
