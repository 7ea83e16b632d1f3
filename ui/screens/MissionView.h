#pragma once
// One mission row: description, progress bar and the collect button with its diamond reward. A
// collected row slides out to the right; the row that receives the next mission slides in from
// the left.
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace eng {
class Button;
class Image;
class Node;
class Text;
}  // namespace eng

class MissionInfo;
class MissionWindow;

class MissionView {
 public:
  MissionView(MissionWindow* _window, eng::Node* _itemGO);
  ~MissionView();
  MissionView(const MissionView&) = delete;
  MissionView& operator=(const MissionView&) = delete;

  eng::Weak<eng::Node> ItemGO;
  eng::Weak<eng::Node> bg;
  eng::Weak<eng::Text> txtDesc;
  eng::Weak<eng::Image> imgFill;
  eng::Weak<eng::Text> txtReward;
  eng::Weak<eng::Image> imgBtnLock;
  eng::Weak<eng::Button> btnComplete;
  std::shared_ptr<MissionInfo> missionInfo;
  eng::TweenHandle tweener;
  float offsetBgX = 1024.f;
  bool refreshX = false;

  void SetData(std::shared_ptr<MissionInfo> info);
  void Refresh();
  void ClearData();
  void OnCompleteClick();
  // The completed slot's row slides out; the window refreshes when it is gone. true when this row
  // was the slot's.
  bool CheckComplete(int _index);

 private:
  MissionWindow* window_;
};
