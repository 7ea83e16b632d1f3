#pragma once
// The part of the main screen the floor panels may use: below the money bar, above the bottom bar,
// clear of every button and timer of the screen's columns and of every floor's fight. Read once a
// frame; panels of floors far from the view run under the columns, off the screen and over the
// lanes below them, and move or hide there (RoadControl::SetUIRotate).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/Singleton.h"
#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace eng {
class Graphic;
class Node;
}  // namespace eng

class BattleRoom : public Singleton<BattleRoom> {
 public:
  // Whether the panel (a world-space canvas) stands on the screen whole inside the room, over no
  // floor's fight (RoadMgr::FightOnScreen). Always true while the main screen is not open.
  bool HasRoom(const eng::Node* panel);
  // The room and the controls over it as this frame sees them (for tests and pictures).
  const eng::Rect& Area();
  const std::vector<eng::Rect>& Controls();

 private:
  void Refresh();
  // The panel's own rectangle grown by everything it draws, in its own plane.
  eng::Rect Footprint(const eng::Node* panel);
  struct Drawn {
    eng::Weak<eng::Node> panel;
    std::vector<eng::Weak<eng::Graphic>> graphics;
    int64_t frame = -1;
    eng::Rect local;
  };
  std::unordered_map<const eng::Node*, Drawn> drawn_;
  int64_t frame_ = -1;
  bool open_ = false;
  eng::Rect area_;
  std::vector<eng::Rect> controls_;
};
