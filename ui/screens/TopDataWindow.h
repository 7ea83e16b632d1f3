#pragma once
// The money and diamond bar at the top of the screen. It also flies reward coins into its
// counters, and lends its close button to a window that has none of its own (the shop).
#include <string>
#include <tuple>

#include "base/Box.h"
#include "base/TextMemo.h"
#include "engine/core/Math.h"
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class Text;
class Image;
}  // namespace eng

class AnimText;

class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
 public:
  eng::Weak<eng::Text> txtDiamond;
  eng::Weak<eng::Text> txtMoney;
  // Counts the money label up on a large collect.
  eng::Weak<AnimText> moneyCount;
  eng::Weak<eng::Button> btnClose;
  // The window btnClose closes.
  std::string winName;
  eng::Weak<eng::Button> btnShopLeft;
  eng::Weak<eng::Button> btnShopRight;
  eng::Weak<eng::Image> imgCoin;
  eng::Weak<eng::Image> imgDiamond;
  // The building's income per second, under the balance.
  eng::Weak<eng::Text> txtIncome;

  void InitCtrl() override;
  // A bar reopened after a window hid it shows the balances as they are now.
  void OnPreOpen() override { SetView(); }
  void OnOpen() override {}
  void InitMsg() override;
  void ClearMsg() override;
  void SetMoney(const Objs& objs);
  void SetDiamond(const Objs& objs);
  void SetIncome();
  // Both balances; the world lifecycle calls it when a world's windows are refreshed.
  void SetView();
  void OnShopClick();
  // The bar's close button now closes window T.
  template <class T>
  void SetBtnClose() {
    SetBtnClose(std::string(eng::TypeNameOf<T>()));
  }
  void SetBtnClose(const std::string& windowName);
  void OnCloseClick();
  // [0] CurrencyType, [1] start position (world), [2] number of coins.
  void ShowFlyCoin(const Objs& objs);
  void ShowFlyEffect(const eng::Vec3& start, const eng::Vec3& final, int count, const std::string& iconStr);

 protected:
  // The income line follows boosts and CEOs too: it is rewritten once a second.
  void Update() override;

 private:
  float incomeClock_ = 0.f;
  // The income line with the income, notation and language it was written for: asked for on
  // every change of the balance, written again only when the figure it shows changes.
  TextMemo<std::tuple<double, int, unsigned>> incomeText_;

  bool closeBound_ = false;
};
