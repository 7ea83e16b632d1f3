#pragma once
// The battle's calls into the screens (the new-floor and reset windows, the main screen's
// new-floor offer and its node), which sit above the battle: the screens fill the hooks at
// start-up. Unfilled (battle tests without the screens), a call only records what it was told.
// Also two small adapters onto the UI widgets.
#include <cstdint>
#include <functional>
#include <string>

#include "base/Box.h"
#include "engine/core/Math.h"

namespace eng {
class Node;
}
class RoadControl;

namespace BattleLinks {

struct Hooks {
  std::function<void(int bh)> openNewFloorWindow;          // NewFloorWindow.OpenThis(bh)
  std::function<void(bool show)> changeNewFloor;           // MainWindow.ChangeNewFloor(show)
  std::function<void(RoadControl*)> openResetFloorWindow;  // ResetFloorWindow opened with its floor
  std::function<eng::Node*()> mainScreen;                  // the main window's node, or null
  // Whether a floor panel has room where it stands on the screen now, and a number that changes
  // whenever the answer might (what the screen shows, or what the panel draws).
  std::function<bool(const eng::Node* panel)> panelHasRoom;
  std::function<uint64_t(const eng::Node* panel)> panelRoomVersion;
};
Hooks& hooks();

// NewFloorWindow.OpenThis(bh)
void OpenNewFloorWindow(int bh);
// MainWindow.ChangeNewFloor(show)
void ChangeNewFloor(bool show);
// The reset window for a floor.
void OpenResetFloorWindow(RoadControl* road);
// Where floating tips of the battle sit: the main screen, or null without it.
eng::Node* MainScreen();
// Whether a floor panel has room on the screen where it stands: whole inside the battle's part of
// the screen, under none of the screen's controls and over no floor's fight. Without the screens
// (or before they are laid out) there is always room.
bool PanelHasRoom(const eng::Node* panel);
// Changes whenever PanelHasRoom might answer otherwise for the same camera (0 without the screens).
uint64_t PanelRoomVersion(const eng::Node* panel);
// A run that never draws a frame (the simulator) says so: panels then always have room where
// they stand and nothing lays out the screen to find out, as without the screens. The flag is the
// engine's (eng::Screen::neverDrawn), which spares other work that only changes how things look.
void SetScreenless(bool screenless);
bool Screenless();

// The text widget on a node (or the first one below it).
void SetLabel(eng::Node* node, const std::string& text);
// Screen position of the main screen's pointer event (the event, or a pointer to it; a bare
// position is taken as it is).
eng::Vec2 PointerPosition(const Box& event);

// What the stand-ins were last told, until the screens are here.
struct Interim {
  bool newFloorOffer = false;  // the latest new-floor offer
  int newFloorOffers = 0;      // how many offers were made
};
Interim& interim();
void ResetInterim();

}  // namespace BattleLinks
