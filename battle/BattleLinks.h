#pragma once
// Every call the battle makes into parts of the game that are not in this tree yet goes through
// here, so the battle code reads the way it will stay and the hand-over to the real managers is a
// change of this one pair of files.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "frame/Box.h"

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

// What the stand-ins answer until the real managers are here (tests set them).
struct Interim {
  std::vector<int> newFloorWindows;
  std::vector<bool> newFloorOffers;
};
Interim& interim();
void ResetInterim();

}  // namespace BattleLinks
