#pragma once
// The part of the main screen the floor panels may use: below the money bar, above the bottom bar,
// clear of every button and timer of the screen's columns and of every floor's fight. Read once a
// frame; panels of floors far from the view run under the columns, off the screen and over the
// lanes below them, and move or hide there (RoadControl::SetUIRotate).
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Singleton.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace eng {
class Graphic;
class Node;
class Text;
}  // namespace eng

class BattleRoom : public Singleton<BattleRoom> {
 public:
  // Whether the panel (a world-space canvas) stands on the screen whole inside the room, over no
  // floor's fight (RoadMgr::FightOnScreen). Always true while the main screen is not open.
  bool HasRoom(const eng::Node* panel);
  // Changes whenever HasRoom might answer otherwise for the same camera: the screen's parts have
  // shown, hidden or moved, or what the panel draws has changed.
  uint64_t Version(const eng::Node* panel);
  // The room and the controls over it as this frame sees them (for tests and pictures).
  const eng::Rect& Area();
  const std::vector<eng::Rect>& Controls();

 private:
  void Refresh();
  struct Drawn {
    eng::Weak<eng::Node> panel;
    std::vector<std::pair<eng::Weak<eng::Graphic>, const eng::Text*>> graphics;
    std::vector<bool> drawn;  // which of them drew when the footprint was measured
    eng::Rect local;
    uint32_t version = 0;
  };
  // The panel's own rectangle grown by everything it draws, in its own plane.
  const Drawn& Footprint(const eng::Node* panel);
  std::unordered_map<const eng::Node*, Drawn> drawn_;
  std::vector<bool> scratch_;
  // The buttons and timers that may cover the battle, then the two bars; when they were looked
  // up, which of them showed and the screen size when the room was last measured.
  static constexpr double kRelist = 5.0;
  std::vector<eng::Weak<eng::Node>> listed_;
  std::vector<bool> shown_;
  eng::Vec2 measuredFor_{0.f};
  eng::Weak<eng::Node> listedMain_, listedMoney_;
  double listedAt_ = 0.0;
  // The main screen last found laid out, and for which size.
  eng::Weak<eng::Node> laidOutMain_;
  eng::Vec2 laidOutFor_{0.f};
  uint32_t roomVersion_ = 0;
  int settle_ = 0;
  int64_t frame_ = -1;
  bool open_ = false;
  eng::Rect area_;
  std::vector<eng::Rect> controls_;
};
