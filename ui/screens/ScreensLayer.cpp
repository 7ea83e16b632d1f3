/*
 * Ties the screens to the battle and progression code at start-up. Register first adds the
 * component types to the engine's registry, then fills the hook tables through which those two
 * layers open windows or ask about the main screen. The hooks capture nothing and look their
 * window up at the moment of the call, so no window has to exist when Register runs.
 */
#include "ui/screens/ScreensLayer.h"

#include "battle/BattleLinks.h"
#include "engine/core/Registry.h"
#include "progression/ProgressionLinks.h"
#include "ui/WindowMgr.h"
#include "ui/screens/AchievementView.h"
#include "ui/screens/AchievementWindow.h"
#include "ui/screens/AdReadyCover.h"
#include "ui/screens/BattleRoom.h"
#include "ui/screens/BattleWindow.h"
#include "ui/screens/CEOWindow.h"
#include "ui/screens/CopyWindow.h"
#include "ui/screens/FlyRewardWindow.h"
#include "ui/screens/FxCoinProxy.h"
#include "ui/screens/GoldItemWindow.h"
#include "ui/screens/SettingsWindow.h"
#include "ui/screens/LoadingWindow.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/MissionWindow.h"
#include "ui/screens/NewFloorWindow.h"
#include "ui/screens/OfflineWindow.h"
#include "ui/screens/ResetFloorWindow.h"
#include "ui/screens/RewardCardWindow.h"
#include "ui/screens/SafeAdapt.h"
#include "ui/screens/ShopWindow.h"
#include "ui/screens/StatsWindow.h"
#include "ui/screens/SpinWindow.h"
#include "ui/screens/TipGiftWindow.h"
#include "ui/screens/TipGuideWindow.h"
#include "ui/screens/TipNewsWindow.h"
#include "ui/screens/TopDataWindow.h"
#include "ui/screens/UpgradeView.h"
#include "ui/screens/UpgradeWindow.h"

void ScreensLayer::Register() {
  // A new window or panel component needs its own line in this list; including its header does not
  // register it.
  eng::ComponentRegistry::Add<AchievementView>();
  eng::ComponentRegistry::Add<AchievementWindow>();
  eng::ComponentRegistry::Add<AdReadyCover>();
  eng::ComponentRegistry::Add<BattleWindow>();
  eng::ComponentRegistry::Add<CEOWindow>();
  eng::ComponentRegistry::Add<CopyWindow>();
  eng::ComponentRegistry::Add<FlyRewardWindow>();
  eng::ComponentRegistry::Add<FxCoinProxy>();
  eng::ComponentRegistry::Add<GoldItemWindow>();
  eng::ComponentRegistry::Add<SettingsWindow>();
  eng::ComponentRegistry::Add<LoadingWindow>();
  eng::ComponentRegistry::Add<MainWindow>();
  eng::ComponentRegistry::Add<MissionWindow>();
  eng::ComponentRegistry::Add<StatsWindow>();
  eng::ComponentRegistry::Add<NewFloorWindow>();
  eng::ComponentRegistry::Add<OfflineWindow>();
  eng::ComponentRegistry::Add<ResetFloorWindow>();
  eng::ComponentRegistry::Add<RewardCardWindow>();
  eng::ComponentRegistry::Add<SafeAdapt>();
  eng::ComponentRegistry::Add<ShopWindow>();
  eng::ComponentRegistry::Add<SpinWindow>();
  eng::ComponentRegistry::Add<TipGiftWindow>();
  eng::ComponentRegistry::Add<TipGuideWindow>();
  eng::ComponentRegistry::Add<TipNewsWindow>();
  eng::ComponentRegistry::Add<TopDataWindow>();
  eng::ComponentRegistry::Add<UpgradeView>();
  eng::ComponentRegistry::Add<UpgradeWindow>();

  // A reference, not a copy: the assignments below have to land in the shared table.
  BattleLinks::Hooks& battle = BattleLinks::hooks();
  battle.openNewFloorWindow = [](int bh) { NewFloorWindow::OpenThis(bh); };
  battle.changeNewFloor = [](bool show) {
    // The main screen exists from the start of the game; without it there is nothing to show.
    if (!WindowMgr::Instance()->allList.count("MainWindow")) return;
    if (MainWindow* main = MainWindow::Instance()) main->ChangeNewFloor(show);
  };
  battle.openResetFloorWindow = [](RoadControl* road) {
    // Opening comes before SetData, which writes through the widget pointers that InitCtrl finds.
    // While those are still null it would store the floor but fill in no text.
    WindowMgr::Instance()->OpenWindow<ResetFloorWindow>();
    if (ResetFloorWindow* w = ResetFloorWindow::Instance()) w->SetData(road);
  };
  battle.mainScreen = []() -> eng::Node* {
    // Without a main window the answer is null, so a caller has to allow for that.
    MainWindow* main = MainWindow::Instance();
    return main ? main->node() : nullptr;
  };
  // This hook and the next ask the same BattleRoom, so a panel's room and its version come from
  // one place.
  battle.panelHasRoom = [](const eng::Node* panel) { return BattleRoom::Instance()->HasRoom(panel); };
  battle.panelRoomVersion = [](const eng::Node* panel) { return BattleRoom::Instance()->Version(panel); };
  ProgressionLinks::hooks().openOffline = [](int64_t offTime) {
    // Unlike the reset window, this one is not opened directly: OfflineWindow works out the amount
    // first and stays closed when it is not above zero.
    if (OfflineWindow* window = OfflineWindow::Instance()) window->OpenWindow(offTime);
  };
}
