#include "ui/screens/MainWindow.h"

#include "base/Send.h"
#include "base/Util.h"
#include "battle/RoadMgr.h"
#include "ui/screens/SettingsWindow.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UiInput.h"

MainWindow::~MainWindow() {
  // The flying reward stops its routines on this window, so it goes while the window is whole.
  flyRewardProxy.reset();
  topPanelProxy.reset();
  bottomPanelProxy.reset();
}

void MainWindow::InitCtrl() {
  eng::Node* n = node();
  imgCtrl.reset(Util::GetChildControl<eng::EventTrigger>(n, "Root/ImgCtrl"));
  bottomPanelProxy = std::make_unique<BottomPanelProxy>(n->Find("Root/Bottom"));
  flyRewardProxy = std::make_unique<FlyRewardProxy>(n->Find("Root/FlyReward"), this);
  topPanelProxy = std::make_unique<TopPanelProxy>(n->Find("Root/Top"));
  topPanelProxy->ChangeNewFloor(RoadMgr::Instance()->RoadFLV() > 0);
  btnSettings.reset(Util::GetChildControl<eng::Button>(n, "Root/Top/btnSettings"));
}

void MainWindow::OnOpen() {
  if (bottomPanelProxy) bottomPanelProxy->OnOpen();
  if (flyRewardProxy) flyRewardProxy->OnOpen();
  if (topPanelProxy) topPanelProxy->OnOpen();
  BaseWindowWrapper<MainWindow>::OnOpen();
}

void MainWindow::OnClose() {
  if (bottomPanelProxy) bottomPanelProxy->OnClose();
  if (flyRewardProxy) flyRewardProxy->OnClose();
  if (topPanelProxy) topPanelProxy->OnClose();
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

void MainWindow::OnPointDown(eng::PointerEventData& data) {
  Send::SendMsg(SendType::CtrlDown, data);
  PassEvent(data, eng::UiEventType::Submit);
}

void MainWindow::PassEvent(eng::PointerEventData& data, eng::UiEventType type) {
  eng::UiInput* input = eng::UiInput::For(node()->scene());
  if (!input) return;
  eng::Node* current = data.pointerEnter.get();
  for (const eng::RaycastHit& hit : input->RaycastAll(data.position)) {
    eng::Node* target = hit.gameObject();
    if (target && target != current) eng::ExecuteEvents::Execute(target, type, data);
  }
}

void MainWindow::ChangeNewFloor(bool active) {
  if (topPanelProxy) topPanelProxy->ChangeNewFloor(active);
}

void MainWindow::Update() {
  if (flyRewardProxy) flyRewardProxy->Update();
  if (topPanelProxy) topPanelProxy->Update();
}
