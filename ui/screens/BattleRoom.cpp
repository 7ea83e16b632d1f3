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

// Whether the graphic draws once its panel shows: every node from it up to the panel active, not
// see-through (a button's wider reach is), and a label with something to say.
bool DrawnUnder(const eng::Graphic* g, const eng::Node* panel) {
  if (g->alpha() <= 0.f) return false;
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

eng::Rect BattleRoom::Footprint(const eng::Node* panel) {
  // The panel with everything it draws, what hangs off it too (the wait under the level panel),
  // measured as though it were shown: a hidden panel must find the room it will take. In the
  // panel's own plane, once a frame: moving the panel along its floor does not change it.
  Drawn& d = drawn_[panel];
  const int64_t now = eng::Time::frameCount();
  if (d.panel.get() == panel && d.frame == now) return d.local;
  if (d.panel.get() != panel) {
    // A panel keeps its parts; they are looked up once.
    d.panel.reset(const_cast<eng::Node*>(panel));
    d.graphics.clear();
    for (eng::Graphic* g : panel->GetComponentsInChildren<eng::Graphic>(true)) d.graphics.emplace_back(g);
  }
  d.frame = now;
  d.local = eng::UiLayout::LocalRect(panel);
  const eng::Mat4 toPanel = glm::inverse(panel->LocalToWorldMatrix());
  eng::Vec2 lo = d.local.min(), hi = d.local.max();
  for (const eng::Weak<eng::Graphic>& weak : d.graphics) {
    eng::Graphic* g = weak.get();
    if (!g || !DrawnUnder(g, panel)) continue;
    const eng::Rect r = eng::UiLayout::LocalRect(g->node());
    const eng::Mat4 m = toPanel * g->node()->LocalToWorldMatrix();
    for (eng::Vec2 c : {r.min(), r.max(), eng::Vec2(r.x, r.yMax()), eng::Vec2(r.xMax(), r.y)}) {
      const eng::Vec2 p(m * eng::Vec4(c, 0.f, 1.f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  d.local = eng::Rect::MinMax(lo, hi);
  return d.local;
}

bool BattleRoom::HasRoom(const eng::Node* panel) {
  Refresh();
  if (!open_) return true;
  const eng::Rect local = Footprint(panel);
  const eng::Mat4 m = panel->LocalToWorldMatrix();
  eng::Vec2 lo(1e30f), hi(-1e30f);
  for (eng::Vec2 c : {local.min(), local.max(), eng::Vec2(local.x, local.yMax()), eng::Vec2(local.xMax(), local.y)}) {
    eng::Vec2 s;
    if (!eng::UiLayout::WorldToScreen(panel, eng::Vec3(m * eng::Vec4(c, 0.f, 1.f)), s)) return false;
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  const eng::Rect r = eng::Rect::MinMax(lo, hi);
  if (r.Intersect(area_) != r) return false;
  for (const eng::Rect& c : controls_)
    if (c.Overlaps(r)) return false;
  for (const eng::Rect& fight : RoadMgr::Instance()->FightOnScreen())
    if (fight.Overlaps(r)) return false;
  return true;
}
