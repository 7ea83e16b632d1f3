#pragma once
// One shop item on its node: the amount (or duration) on top, the multiplier or duration in the
// middle, the diamond price on the buy button, greyed while the diamonds fall short.
#include "base/Box.h"
#include "engine/core/Object.h"
#include "ui/screens/ShopType.h"

namespace eng {
class Button;
class Node;
class Text;
}  // namespace eng

class ShopWindow;

class ShopItemView {
 public:
  // The window lends the item its catalogue (the value, price and label arrays).
  ShopItemView(ShopWindow* _window, eng::Node* _itemGo, ShopType _shopType, int _bh);
  ~ShopItemView();
  ShopItemView(const ShopItemView&) = delete;
  ShopItemView& operator=(const ShopItemView&) = delete;

  eng::Weak<eng::Node> itemGo;
  int bh = 0;
  ShopType shopType = ShopType::TimeWarp;
  eng::Weak<eng::Button> btnClick;
  eng::Weak<eng::Text> txtUp;
  eng::Weak<eng::Text> txtMid;
  eng::Weak<eng::Text> txtBottom;
  // The disabled cover of the buy button.
  eng::Weak<eng::Node> unactive;
  double Cost = 0.0;

  // Labels and price from the catalogue (time warps show the income of their hours right now),
  // then the buy button goes live.
  void SetData();
  void InitMsg();
  // Greys the buy button while the diamonds do not reach the price.
  void SetAffordable();
  void OnDiamondChange(const Objs& obj);
  void ClearMsg();
  void Clear();
  void OnClick();
  // The boost's ad was watched: its price is taken now and its time is added.
  void SuccessAD();

 private:
  ShopWindow* window_;
};
