/*
 * Ties the main screen together: InitCtrl builds four panel proxies on child nodes, and the window
 * passes OnOpen, OnClose and, for three of them, Update on to them. Touches on the control surface
 * go out as drag, up and down messages, and a press is also handed to the UI beneath. The window
 * also owns the buy mode button and, about once a second, refreshes the waiting times on the
 * floors.
 */
#include "ui/screens/MainWindow.h"

#include "base/Send.h"
#include "base/Util.h"
#include "battle/BuyMode.h"
#include "battle/RoadControl.h"
#include "battle/RoadLockUI.h"
#include "battle/RoadMgr.h"
#include "battle/RoadUI.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "ui/screens/SettingsWindow.h"

MainWindow::~MainWindow() {
  // The flying reward stops its routines on this window, so it goes while the window is whole.
  flyRewardProxy.reset();
  // Releasing the proxies here, and not with the members, runs their destructors while the
  // window's other fields still exist.
  guideProxy.reset();
  topPanelProxy.reset();
  bottomPanelProxy.reset();
}

void MainWindow::InitCtrl() {
  eng::Node* n = node();
  imgCtrl.reset(Util::GetChildControl<eng::EventTrigger>(n, "Root/ImgCtrl"));
  bottomPanelProxy = std::make_unique<BottomPanelProxy>(n->Find("Root/Bottom"));
  flyRewardProxy = std::make_unique<FlyRewardProxy>(n->Find("Root/FlyReward"), this);
  topPanelProxy = std::make_unique<TopPanelProxy>(n->Find("Root/Top"));
  // Sets the starting state of the next-floor jump, so it has to follow the creation of
  // topPanelProxy. Later changes come through the window's own ChangeNewFloor.
  topPanelProxy->ChangeNewFloor(RoadMgr::Instance()->RoadFLV() > 0);
  btnSettings.reset(Util::GetChildControl<eng::Button>(n, "Root/Top/btnSettings"));
  guideProxy = std::make_unique<GuideProxy>(n->Find("Root/Guide"));
  btnBuyMode.reset(Util::GetChildControl<eng::Button>(n, "Root/Top/btnBuyMode"));
  RefreshBuyMode();
}

void MainWindow::OnBuyModeClick() {
  // The mode is changed before anything is redrawn, because RefreshBuyMode reads it back through
  // BuyMode::Current.
  BuyMode::Set(BuyMode::Next(BuyMode::Current()));
  RefreshBuyMode();
  // Every floor's button shows the new count and its price at once.
  if (RoadMsgSum* sum = RoadMgr::Instance()->Current())
    for (RoadControl* road : sum->roadControls)
      if (road && road->roadUI) road->roadUI->SetView();
}

void MainWindow::RefreshBuyMode() {
  if (eng::Button* b = btnBuyMode.get())
    Util::SetText(Util::GetChildControl<eng::Text>(b->node(), "Text"), BuyMode::Label(BuyMode::Current()));
}

void MainWindow::OnOpen() {
  if (bottomPanelProxy) bottomPanelProxy->OnOpen();
  if (flyRewardProxy) flyRewardProxy->OnOpen();
  if (topPanelProxy) topPanelProxy->OnOpen();
  if (guideProxy) guideProxy->OnOpen();
  // This listener is paired with OnClose, while the settings button and the touch surface are
  // paired in InitMsg and ClearMsg. A listener added in one pair has to be removed in the same
  // pair.
  if (eng::Button* b = btnBuyMode.get()) b->onClick.AddListener([this] { OnBuyModeClick(); }, this);
  BaseWindowWrapper<MainWindow>::OnOpen();
}

void MainWindow::OnClose() {
  if (bottomPanelProxy) bottomPanelProxy->OnClose();
  if (flyRewardProxy) flyRewardProxy->OnClose();
  if (topPanelProxy) topPanelProxy->OnClose();
  if (guideProxy) guideProxy->OnClose();
  if (eng::Button* b = btnBuyMode.get()) b->onClick.RemoveListeners(this);
  BaseWindowWrapper<MainWindow>::OnClose();
}

void MainWindow::InitMsg() {
  if (eng::Button* b = btnSettings.get()) b->onClick.AddListener([] { SettingsWindow::OpenThis(); }, this);
  eng::EventTrigger* t = imgCtrl.get();
  Util::AddListener(
      t, eng::UiEventType::Drag, [this](eng::PointerEventData& d) { OnDrag(d); }, this);
  Util::AddListener(
      t, eng::UiEventType::PointerUp, [this](eng::PointerEventData& d) { OnPointUp(d); }, this);
  Util::AddListener(
      t, eng::UiEventType::PointerDown, [this](eng::PointerEventData& d) { OnPointDown(d); }, this);
}

void MainWindow::ClearMsg() {
  if (eng::Button* b = btnSettings.get()) b->onClick.RemoveListeners(this);
  eng::EventTrigger* t = imgCtrl.get();
  Util::RemoveListener(t, eng::UiEventType::Drag, this);
  Util::RemoveListener(t, eng::UiEventType::PointerUp, this);
  Util::RemoveListener(t, eng::UiEventType::PointerDown, this);
}

void MainWindow::OnDrag(eng::PointerEventData& data) { Send::SendMsg(SendType::CtrlDrag, data); }

void MainWindow::OnPointUp(eng::PointerEventData& data) { Send::SendMsg(SendType::CtrlUp, data); }

// Submit is sent on the press and not on the release, so the panels beneath react as soon as the
// finger lands. The message for the building view goes out first.
void MainWindow::OnPointDown(eng::PointerEventData& data) {
  Send::SendMsg(SendType::CtrlDown, data);
  PassEvent(data, eng::UiEventType::Submit);
}

void MainWindow::PassEvent(eng::PointerEventData& data, eng::UiEventType type) {
  eng::UiInput* input = eng::UiInput::For(node()->scene());
  if (!input) return;
  // pointerEnter is the node the pointer is on, here the control surface that received the press.
  // Skipping it keeps the surface from being sent its own event.
  eng::Node* current = data.pointerEnter.get();
  for (const eng::RaycastHit& hit : input->RaycastAll(data.position)) {
    eng::Node* target = hit.gameObject();
    // The loop does not stop at the first node, so stacked elements under the same point are each
    // sent the event.
    if (target && target != current) eng::ExecuteEvents::Execute(target, type, data);
  }
}

void MainWindow::ChangeNewFloor(bool active) {
  if (topPanelProxy) topPanelProxy->ChangeNewFloor(active);
}

void MainWindow::Update() {
  if (flyRewardProxy) flyRewardProxy->Update();
  if (topPanelProxy) topPanelProxy->Update();
  if (guideProxy) guideProxy->Update();
  // The waits for the floors' prices follow the income: once a second.
  etaClock_ += eng::Time::unscaledDeltaTime();
  // The clock restarts at 0 and drops the remainder: frames of 0.4 s reach 1.2 and refresh on the
  // third, so the gap is never under a second. Unscaled time keeps it independent of the game's
  // time scale.
  if (etaClock_ >= 1.f) {
    etaClock_ = 0.f;
    if (RoadMsgSum* sum = RoadMgr::Instance()->Current())
      for (RoadControl* road : sum->roadControls) {
        // A floor may have either panel, both or none, so each is tested by itself.
        if (road && road->roadUI) road->roadUI->SetEta();
        if (road && road->roadLockUI) road->roadLockUI->SetEta();
      }
  }
  // Offered once there is a floor to level up.
  if (eng::Button* b = btnBuyMode.get()) Util::SetActive(b->node(), RoadMgr::Instance()->RoadFLV() >= 0);
}
