/*
 * Announces a floor with an enemy model picked by the current game level. InitCtrl collects the
 * model stages, the static OpenThis stores the floor, readies the enemy and swaps the top bar for
 * this window, and OnClose brings the bar back.
 */
#include "ui/screens/NewFloorWindow.h"

#include <string>

#include "base/CurrentWorld.h"
#include "battle/EnemyView.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "sdk/AdManager.h"
#include "ui/WindowMgr.h"
#include "ui/screens/TopDataWindow.h"

void NewFloorWindow::InitCtrl() {
  eng::Node* ok = node()->Find("Root/btnOK");
  btnClose = ok ? ok->GetComponent<eng::Button>() : nullptr;
  if (!btnClose) eng::Log::Warning("NewFloorWindow: no button at Root/btnOK");
  enemyShow.clear();
  for (const char* path : {"Root/Model/Model_1/EnemyEnd", "Root/Model/Model_2/EnemyEnd"}) {
    eng::Node* stage = node()->Find(path);
    if (!stage) eng::Log::Warning(std::string("NewFloorWindow: no enemy stage at ") + path);
    // A missing stage is stored as null on purpose, so index i still stands for Model_(i + 1).
    enemyShow.push_back(stage);
  }
  SetModel();
}

void NewFloorWindow::InitMsg() {
  if (btnClose) btnClose->onClick.AddListener([this] { OnOKClick(); }, this);
}

void NewFloorWindow::ClearMsg() {
  if (btnClose) btnClose->onClick.RemoveListeners(this);
}

void NewFloorWindow::SetModel() {
  const int g = CurrentWorld::GameLv();
  // At game level 2 only index 1, the stage under Model_2, is active. A level without a stage
  // hides both and leaves enemyView null, which SetModel(int) accepts.
  for (size_t i = 0; i < enemyShow.size(); ++i)
    if (enemyShow[i]) enemyShow[i]->SetActive(static_cast<int>(i) == g - 1);
  eng::Node* stage = node()->Find("Root/Model/Model_" + std::to_string(g) + "/EnemyEnd");
  enemyView = stage ? stage->GetComponent<EnemyView>() : nullptr;
}

void NewFloorWindow::SetModel(int _bh) {
  if (enemyView) enemyView->OnStart(EnemyCdt::Ready, _bh);
}

void NewFloorWindow::OpenThis(int _bh) {
  NewFloorWindow* w = Instance();
  if (!w) {
    eng::Log::Error("NewFloorWindow: no window to open for floor " + std::to_string(_bh));
    return;
  }
  // OnOKClick reads this floor later to decide about the ad, so it is stored before the window
  // opens.
  w->bh = _bh;
  w->SetModel(_bh);
  TopDataWindow::CloseThis();
  WindowMgr::Instance()->OpenWindow<NewFloorWindow>();
}

void NewFloorWindow::CloseThis() { WindowMgr::Instance()->CloseWindow<NewFloorWindow>(); }

void NewFloorWindow::OnClose() {
  BaseWindowWrapper<NewFloorWindow>::OnClose();
  // However the notice closes (its button, the back key), the top bar comes back.
  TopDataWindow::OpenThis();
}

void NewFloorWindow::OnOKClick() {
  // The first floor of a world never brings an interstitial.
  if (bh >= 1) AdManager::Instance()->ShowInterstitialAD();
  CloseThis();
}
