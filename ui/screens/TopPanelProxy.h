#pragma once
// The top part of the main screen: the wheel, shop and new-floor buttons, and the left column
// with the timers, the CEO button and the tips.
#include <memory>

#include "base/Box.h"
#include "engine/core/Object.h"
#include "ui/screens/CEOPanelProxy.h"
#include "ui/screens/TimePanelProxy.h"
#include "ui/screens/TipPanelProxy.h"

namespace eng {
class Node;
class Button;
}  // namespace eng

class TopPanelProxy {
 public:
  explicit TopPanelProxy(eng::Node* _itemGO);
  ~TopPanelProxy();
  TopPanelProxy(const TopPanelProxy&) = delete;
  TopPanelProxy& operator=(const TopPanelProxy&) = delete;

  eng::Weak<eng::Node> ItemGO, Trans;
  eng::Weak<eng::Button> btnSpin;
  eng::Weak<eng::Button> btnNewFloor;
  eng::Weak<eng::Button> btnMultiple;
  eng::Weak<eng::Button> btnStats;  // opens the statistics
  std::unique_ptr<TimePanelProxy> timePanelProxy;
  std::unique_ptr<CEOPanelProxy> ceoPanelProxy;
  std::unique_ptr<TipPanelProxy> tipPanelProxy;

  void InitView();
  void OnOpen();
  void OnClose();
  void Update();
  // Offers the jump to the next floor to buy when active and the player can afford it.
  void ChangeNewFloor(bool active);
  void OnShowButtonClick(const Objs& objs);
  void OnShowTopPanel(const Objs& objs);
  void OnHideTopPanel(const Objs& objs);
  void OnBtnSpinClick();
  void OnBtnMultipleClick();
  void OnBtnNewFloorClick();
  void OnBtnStatsClick();
  void ShowBtn(bool isShow);

 private:
  void ShowFeatureButtons(bool b);
  bool open_ = false;
};
