#pragma once
// One slot of the prize wheel: its picture and amount, turned to its place on the wheel.
#include <memory>

#include "engine/core/Object.h"

namespace eng {
class Image;
class Node;
class Text;
}  // namespace eng

class SpinInfo;

class SpinView {
 public:
  explicit SpinView(eng::Node* _itemGO);

  eng::Weak<eng::Node> ItemGO;
  eng::Weak<eng::Image> imgIcon;
  eng::Weak<eng::Text> txtCount;
  std::shared_ptr<SpinInfo> spinInfo;
  // Degrees about the wheel's centre.
  float angle = 0.f;

  void SetData(std::shared_ptr<SpinInfo> _spinInfo, float _angle);
  void Clear();
};
