#include "ui/screens/BattleRoom.h"

#include <string>

#include "battle/RoadMgr.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

namespace {

BaseWindow* OpenWindow(const char* name) {
  WindowMgr* windows = WindowMgr::Instance();
  auto it = windows->allList.find(name);
  return it != windows->allList.end() && windows->IsOpen(name) ? it->second.get() : nullptr;
}

bool Shown(const eng::Node* n) { return n && n->activeInHierarchy(); }

// Every shown button below the node, but those below `skip` (the flying pick-up crosses the
// whole battle on purpose).
void AddButtons(const eng::Node* root, const eng::Node* skip, std::vector<eng::Rect>& out) {
  for (eng::Button* b : root->GetComponentsInChildren<eng::Button>()) {
    const eng::Node* n = b->node();
    bool under = false;
    for (const eng::Node* p = n; p && !under; p = p->parent()) under = p == skip;
    eng::Rect r;
    if (!under && eng::UiLayout::ScreenRect(n, r)) out.push_back(r);
  }
}

// Whether the graphic draws once its panel shows: every node from it up to the panel active, and
// a label with something to say.
bool DrawnUnder(const eng::Graphic* g, const eng::Node* panel) {
  for (const eng::Node* n = g->node(); n && n != panel; n = n->parent())
    if (!n->activeSelf()) return false;
  if (const auto* t = dynamic_cast<const eng::Text*>(g)) return !t->text().empty();
  return true;
}

}  // namespace

void BattleRoom::Refresh() {
  const int64_t now = eng::Time::frameCount();
  if (frame_ == now) return;
  frame_ = now;
  controls_.clear();
  BaseWindow* main = OpenWindow("MainWindow");
  open_ = false;
  if (!main || !main->node()) return;
  // Panels fit the screen as it is drawn: where nothing has drawn it yet (a headless run lays the
  // screen out only for a tap or a picture) or the window has changed size since, it is laid out
  // here first.
  const eng::Vec2 size = eng::UiLayout::ScreenSize();
  auto laidOut = [&] {
    eng::Rect whole;
    return eng::UiLayout::ScreenRect(main->node(), whole) && glm::length(whole.min()) <= 1.f &&
           glm::length(whole.max() - size) <= 1.f;
  };
  if (!laidOut()) {
    if (eng::Scene* scene = main->node()->scene()) eng::UiLayout::Run(*scene, size);
    if (!laidOut()) return;
  }
  open_ = true;
  float top = 0.f, bottom = size.y;
  eng::Rect bar;
  BaseWindow* money = OpenWindow("TopDataWindow");
  eng::Node* up = money && money->node() ? money->node()->Find("Root/up") : nullptr;
  if (Shown(up) && eng::UiLayout::ScreenRect(up, bar)) top = bar.yMax();
  eng::Node* down = main->node()->Find("Root/Bottom");
  if (Shown(down) && eng::UiLayout::ScreenRect(down, bar)) bottom = bar.y;
  area_ = eng::Rect(0.f, top, size.x, bottom - top);
  AddButtons(main->node(), main->node()->Find("Root/FlyReward"), controls_);
  if (money && money->node()) AddButtons(money->node(), nullptr, controls_);
  // The timers of the left column are read, not tapped, but a panel under one hides it.
  if (eng::Node* timers = main->node()->Find("Root/Top/LeftPanel/TimeProgress"))
    for (const auto& c : timers->children()) {
      eng::Rect r;
      if (Shown(c.get()) && eng::UiLayout::ScreenRect(c.get(), r)) controls_.push_back(r);
    }
}

const eng::Rect& BattleRoom::Area() {
  Refresh();
  return area_;
}

const std::vector<eng::Rect>& BattleRoom::Controls() {
  Refresh();
  return controls_;
}

bool BattleRoom::HasRoom(const eng::Node* panel) {
  Refresh();
  if (!open_) return true;
  // The panel with everything it draws, what hangs off it too (the wait under the level panel),
  // measured as though it were shown: a hidden panel must find the room it will take.
  eng::Rect r;
  if (!eng::UiLayout::ScreenRect(panel, r)) return false;
  for (eng::Graphic* g : panel->GetComponentsInChildren<eng::Graphic>(true)) {
    if (!DrawnUnder(g, panel)) continue;
    eng::Rect part;
    if (eng::UiLayout::ScreenRect(g->node(), part))
      r = eng::Rect::MinMax(glm::min(r.min(), part.min()), glm::max(r.max(), part.max()));
  }
  if (r.Intersect(area_) != r) return false;
  for (const eng::Rect& c : controls_)
    if (c.Overlaps(r)) return false;
  for (const eng::Rect& fight : RoadMgr::Instance()->FightOnScreen())
    if (fight.Overlaps(r)) return false;
  return true;
}
