#pragma once
// One row of the timer column: the icon and remaining time of one running boost.
#include "engine/core/Object.h"
#include "ui/screens/FlyRewardType.h"

namespace eng {
class Node;
class Image;
class Text;
}  // namespace eng

class TimeProgressView {
 public:
  TimeProgressView(eng::Node* _itemGO, FlyRewardType _type);

  eng::Weak<eng::Node> ItemGO;
  FlyRewardType FLyType;
  bool IsShow = false;
  eng::Weak<eng::Image> imgIcon;
  eng::Weak<eng::Text> txtTime;

  void Show(bool show);
  // The remaining time of the row's boost, as the duration text.
  void Refresh();
};
