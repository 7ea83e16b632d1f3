#pragma once
// The main screen over the battle: a transparent control surface that turns touches into drag
// messages for the building view (and passes taps on to the floor panels beneath it), the top
// panel with the left column, the bottom bar and the flying reward.
#include <memory>

#include "engine/ui/UiEvents.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/screens/BottomPanelProxy.h"
#include "ui/screens/FlyRewardProxy.h"
#include "ui/screens/GuideProxy.h"
#include "ui/screens/TopPanelProxy.h"

namespace eng {
class Button;
class EventTrigger;
}  // namespace eng

class MainWindow : public BaseWindowWrapper<MainWindow> {
 public:
  MainWindow() = default;
  // A clone of the template builds its own panels when it is created.
  MainWindow(const MainWindow& other) : BaseWindowWrapper<MainWindow>(other) {}
  ~MainWindow() override;

  eng::Weak<eng::EventTrigger> imgCtrl;
  eng::Weak<eng::Button> btnSettings;  // the gear: opens the settings
  std::unique_ptr<FlyRewardProxy> flyRewardProxy;
  std::unique_ptr<BottomPanelProxy> bottomPanelProxy;
  std::unique_ptr<TopPanelProxy> topPanelProxy;
  // The guided start over everything else of the screen.
  std::unique_ptr<GuideProxy> guideProxy;
  // How many levels the floors' level-up buttons buy: x1, x10, max.
  eng::Weak<eng::Button> btnBuyMode;
  void OnBuyModeClick();
  void RefreshBuyMode();

 private:
  float etaClock_ = 0.f;

 public:
  void InitCtrl() override;
  void OnOpen() override;
  void OnClose() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnDrag(eng::PointerEventData& data);
  void OnPointUp(eng::PointerEventData& data);
  void OnPointDown(eng::PointerEventData& data);
  // Delivers the event to every UI element under the pointer other than the control surface.
  void PassEvent(eng::PointerEventData& data, eng::UiEventType type);
  // The building view offers (or withdraws) the jump to the next floor to buy.
  void ChangeNewFloor(bool active);

 protected:
  void Update() override;
};
