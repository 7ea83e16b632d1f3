#include "ui/screens/BattleRoom.h"

#include <algorithm>
#include <string>

#include "battle/RoadMgr.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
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

// Every button below the node, shown or not, but those below `skip` (the flying pick-up crosses
// the whole battle on purpose).
void AddButtons(const eng::Node* root, const eng::Node* skip, std::vector<eng::Weak<eng::Node>>& out) {
  for (eng::Button* b : root->GetComponentsInChildren<eng::Button>(true)) {
    eng::Node* n = b->node();
    bool under = false;
    for (const eng::Node* p = n; p && !under; p = p->parent()) under = p == skip;
    if (!under) out.emplace_back(n);
  }
}

// Whether the graphic draws once its panel shows: every node from it up to the panel active, not
// see-through (a button's wider reach is), and a label with something to say.
bool DrawnUnder(const eng::Graphic* g, const eng::Text* label, const eng::Node* panel) {
  if (g->alpha() <= 0.f) return false;
  for (const eng::Node* n = g->node(); n && n != panel; n = n->parent())
    if (!n->activeSelf()) return false;
  return !label || !label->text().empty();
}

}  // namespace

void BattleRoom::Refresh() {
  const int64_t now = eng::Time::frameCount();
  if (frame_ == now) return;
  frame_ = now;
  BaseWindow* main = OpenWindow("MainWindow");
  const bool wasOpen = open_;
  open_ = false;
  if (!main || !main->node()) {
    roomVersion_ += wasOpen;
    return;
  }
  // Panels fit the screen as it is drawn: where nothing has drawn it yet (a headless run lays the
  // screen out only for a tap or a picture) or the window has changed size since, it is laid out
  // here first.
  const eng::Vec2 size = eng::UiLayout::ScreenSize();
  auto laidOut = [&] {
    eng::Rect whole;
    return eng::UiLayout::ScreenRect(main->node(), whole) && glm::length(whole.min()) <= 1.f &&
           glm::length(whole.max() - size) <= 1.f;
  };
  // (Once laid out for a size, a screen stays so until the window changes size.)
  if (laidOutMain_.get() != main->node() || laidOutFor_ != size) {
    if (!laidOut()) {
      if (eng::Scene* scene = main->node()->scene()) eng::UiLayout::Run(*scene, size);
      if (!laidOut()) {
        roomVersion_ += wasOpen;
        return;
      }
    }
    laidOutMain_.reset(main->node());
    laidOutFor_ = size;
  }
  open_ = true;
  BaseWindow* money = OpenWindow("TopDataWindow");
  eng::Node* moneyNode = money ? money->node() : nullptr;
  // What can cover the battle, looked up every few seconds (a tip's button may come new).
  const double t = eng::Time::unscaledTime();
  bool relisted = false;
  if (listedMain_.get() != main->node() || listedMoney_.get() != moneyNode || t - listedAt_ >= kRelist ||
      t < listedAt_) {
    listedMain_.reset(main->node());
    listedMoney_.reset(moneyNode);
    listedAt_ = t;
    std::vector<eng::Weak<eng::Node>> listed;
    AddButtons(main->node(), main->node()->Find("Root/FlyReward"), listed);
    if (moneyNode) AddButtons(moneyNode, nullptr, listed);
    // The timers of the left column are read, not tapped, but a panel under one hides it.
    if (eng::Node* timers = main->node()->Find("Root/Top/LeftPanel/TimeProgress"))
      for (const auto& c : timers->children()) listed.emplace_back(c.get());
    // Last, the two bars: they bound the room rather than cover it.
    listed.emplace_back(main->node()->Find("Root/Bottom"));
    listed.emplace_back(moneyNode ? moneyNode->Find("Root/up") : nullptr);
    relisted = listed.size() != listed_.size() ||
               !std::equal(listed.begin(), listed.end(), listed_.begin(),
                           [](const auto& a, const auto& b) { return a.get() == b.get(); });
    if (relisted) listed_ = std::move(listed);
  }
  // The screen's parts keep their places but for what shows and hides (the columns close up,
  // laid out by the next frame): measured again when that, or the screen's size, has changed, and
  // for the two frames after.
  scratch_.assign(listed_.size(), false);
  for (size_t i = 0; i < listed_.size(); ++i) scratch_[i] = Shown(listed_[i].get());
  if (!wasOpen || relisted || scratch_ != shown_ || size != measuredFor_) {
    settle_ = 3;
    // A part shown or hidden moves the columns: lay the screen out now so that the measure sees
    // where they close up to (a headless run draws no frame that would; a window's next frame
    // lays it out the same way).
    if (wasOpen)
      if (eng::Scene* scene = main->node()->scene()) eng::UiLayout::Run(*scene, size);
  }
  if (settle_ == 0) return;
  --settle_;
  shown_.swap(scratch_);
  measuredFor_ = size;
  float top = 0.f, bottom = size.y;
  eng::Rect bar;
  eng::Node* up = moneyNode ? moneyNode->Find("Root/up") : nullptr;
  if (Shown(up) && eng::UiLayout::ScreenRect(up, bar)) top = bar.yMax();
  eng::Node* down = main->node()->Find("Root/Bottom");
  if (Shown(down) && eng::UiLayout::ScreenRect(down, bar)) bottom = bar.y;
  const eng::Rect area(0.f, top, size.x, bottom - top);
  std::vector<eng::Rect> controls;
  for (size_t i = 0; i + 2 < listed_.size(); ++i) {
    eng::Rect r;
    if (shown_[i] && eng::UiLayout::ScreenRect(listed_[i].get(), r)) controls.push_back(r);
  }
  if (!wasOpen || area != area_ || controls != controls_) ++roomVersion_;
  area_ = area;
  controls_ = std::move(controls);
}

const eng::Rect& BattleRoom::Area() {
  Refresh();
  return area_;
}

const std::vector<eng::Rect>& BattleRoom::Controls() {
  Refresh();
  return controls_;
}

const BattleRoom::Drawn& BattleRoom::Footprint(const eng::Node* panel) {
  // The panel with everything it draws, what hangs off it too (the wait under the level panel),
  // measured as though it were shown: a hidden panel must find the room it will take. In the
  // panel's own plane: moving the panel along its floor does not change it.
  Drawn& d = drawn_[panel];
  if (d.panel.get() != panel) {
    // A panel keeps its parts; they are looked up once.
    d.panel.reset(const_cast<eng::Node*>(panel));
    d.graphics.clear();
    for (eng::Graphic* g : panel->GetComponentsInChildren<eng::Graphic>(true))
      d.graphics.push_back({g, dynamic_cast<const eng::Text*>(g)});
    d.drawn.clear();
  }
  // Measured again only when what it draws has changed.
  scratch_.assign(d.graphics.size(), false);
  for (size_t i = 0; i < d.graphics.size(); ++i) {
    const auto& [weak, label] = d.graphics[i];
    scratch_[i] = weak.get() && DrawnUnder(weak.get(), label, panel);
  }
  if (scratch_ == d.drawn) return d;
  d.drawn.swap(scratch_);
  ++d.version;
  d.local = eng::UiLayout::LocalRect(panel);
  const eng::Mat4 toPanel = glm::inverse(panel->LocalToWorldMatrix());
  eng::Vec2 lo = d.local.min(), hi = d.local.max();
  for (size_t i = 0; i < d.graphics.size(); ++i) {
    eng::Graphic* g = d.graphics[i].first.get();
    if (!g || !d.drawn[i]) continue;
    const eng::Rect r = eng::UiLayout::LocalRect(g->node());
    const eng::Mat4 m = toPanel * g->node()->LocalToWorldMatrix();
    for (eng::Vec2 c : {r.min(), r.max(), eng::Vec2(r.x, r.yMax()), eng::Vec2(r.xMax(), r.y)}) {
      const eng::Vec2 p(m * eng::Vec4(c, 0.f, 1.f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  d.local = eng::Rect::MinMax(lo, hi);
  return d;
}

uint64_t BattleRoom::Version(const eng::Node* panel) {
  Refresh();
  return (static_cast<uint64_t>(roomVersion_) << 32) | Footprint(panel).version;
}

bool BattleRoom::HasRoom(const eng::Node* panel) {
  Refresh();
  if (!open_) return true;
  const eng::Rect local = Footprint(panel).local;
  const eng::Canvas* canvas = eng::UiLayout::RootCanvasOf(panel);
  eng::Camera* cam = canvas && canvas->isWorldSpace() ? canvas->EventCamera() : nullptr;
  if (!cam) return true;
  const eng::Mat4 m = panel->LocalToWorldMatrix();
  const eng::Vec2 size = eng::UiLayout::ScreenSize();
  eng::Vec2 lo(1e30f), hi(-1e30f);
  for (eng::Vec2 c : {local.min(), local.max(), eng::Vec2(local.x, local.yMax()), eng::Vec2(local.xMax(), local.y)}) {
    const eng::Vec3 s = cam->WorldToScreenPoint(eng::Vec3(m * eng::Vec4(c, 0.f, 1.f)), size);
    if (s.z <= 0.f) return false;
    lo = glm::min(lo, eng::Vec2(s.x, s.y));
    hi = glm::max(hi, eng::Vec2(s.x, s.y));
  }
  const eng::Rect r = eng::Rect::MinMax(lo, hi);
  if (r.Intersect(area_) != r) return false;
  for (const eng::Rect& c : controls_)
    if (c.Overlaps(r)) return false;
  for (const eng::Rect& fight : RoadMgr::Instance()->FightOnScreen())
    if (fight.Overlaps(r)) return false;
  return true;
}
