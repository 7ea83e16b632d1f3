#pragma once
// How a tapped tip button reaches the window that shows its tip. Each tip window installs its own
// opener (it knows how to take the tip); until one is installed the window is opened by name and
// the tip is handed straight back, so its group never keeps counting a tip nobody shows.
#include <functional>
#include <memory>

class TipInfo;

class TipWindowOpener {
 public:
  using Open = std::function<void(const std::shared_ptr<TipInfo>&)>;
  using OpenGold = std::function<void(const std::shared_ptr<TipInfo>&, int factoryID)>;

  static Open& guide();         // TipGuideWindow.OpenWindow(tip)
  static Open& news();          // TipNewsWindow.OpenWindow(tip)
  static Open& cashGift();      // TipGiftWindow.OpenWindow(tip)
  static OpenGold& goldItem();  // GoldItemWindow.OpenWindow(tip, factoryID)

  static void OpenGuide(const std::shared_ptr<TipInfo>& tip);
  static void OpenNews(const std::shared_ptr<TipInfo>& tip);
  static void OpenCashGift(const std::shared_ptr<TipInfo>& tip);
  static void OpenGoldItem(const std::shared_ptr<TipInfo>& tip, int factoryID);
};
