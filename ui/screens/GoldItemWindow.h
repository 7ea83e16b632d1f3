#pragma once
// A treasure chest from a gold item tip: sell it for money scaled to the building's income. Only
// selling closes it; an interstitial may follow the sale.
#include <memory>

#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class TipInfo;
class TipGiftInfo;

class GoldItemWindow : public BaseWindowWrapper<GoldItemWindow> {
 public:
  eng::Weak<eng::Button> btnSell;
  eng::Weak<eng::Text> txtTitle;
  eng::Weak<eng::Text> txtDesc;
  eng::Weak<eng::Text> txtCount;
  eng::Weak<eng::Image> imgIcon;
  std::shared_ptr<TipGiftInfo> tipGiftInfo;
  int factoryID = 0;
  double reward = 0.0;

  // The tip button's gold item tip; anything but a gift tip is refused with an error line.
  void OpenWindow(const std::shared_ptr<TipInfo>& _info, int _factoryID);

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnPreClose() override;

  void Refresh();
  void OnSellClick();
};
