#pragma once
// The battle's calls into the screens (the new-floor window, the main screen's new-floor offer),
// kept in this one pair of files; and two small adapters onto the UI widgets.
#include <string>

#include "base/Box.h"
#include "engine/core/Math.h"

namespace eng {
class Node;
}

namespace BattleLinks {

// NewFloorWindow.OpenThis(bh)
void OpenNewFloorWindow(int bh);
// MainWindow.ChangeNewFloor(show)
void ChangeNewFloor(bool show);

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
