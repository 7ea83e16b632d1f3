/*
 * Leads a new player through a chain of saved steps with one line of text and a pointer. On each
 * call Update first tests the step against the player's real progress, then Line picks the text
 * and the node to tap, and Place moves the pointer there. After construction the step changes
 * through SetStep, which keeps the save and the timer reset together. The guide hides while
 * another window is open or the line is empty, and for good once the step is Done.
 */
#include "ui/screens/GuideProxy.h"

#include <algorithm>
#include <cmath>

#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "base/LocalSave.h"
#include "base/Util.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "progression/CurrencyMgr.h"
#include "ui/WindowMgr.h"
#include "battle/Afford.h"

namespace {

// Gives null when there is no current road set or the index lies outside 0 to 9, so callers test
// the result and not the index.
RoadControl* Floor(int bh) {
  RoadMsgSum* sum = RoadMgr::Instance()->Current();
  return sum && bh >= 0 && bh <= 9 ? sum->GetControl(bh) : nullptr;
}

// A node that exists but is hidden counts as missing, which keeps the pointer off things the
// player cannot see.
eng::Node* Shown(RoadControl* floor, const char* path) {
  eng::Node* n = floor ? floor->node()->Find(path) : nullptr;
  return n && n->activeInHierarchy() ? n : nullptr;
}

// Nothing but the main screen and its money bar is open.
bool MainScreenOnTop() {
  for (const std::string& name : WindowMgr::Instance()->openList)
    if (name != "MainWindow" && name != "TopDataWindow") return false;
  return true;
}

}  // namespace

GuideProxy::GuideProxy(eng::Node* item) {
  ItemGO.reset(item);
  // Without an item the step keeps its default, and Update stops at the empty ItemGO.
  if (!item) return;
  pointer.reset(item->Find("Pointer"));
  txtLine.reset(Util::GetChildControl<eng::Text>(item, "Line/Text"));
  btnSkip.reset(Util::GetChildControl<eng::Button>(item, "Line/btnSkip"));
  step = Stored();
  item->SetActive(false);
}

GuideProxy::~GuideProxy() { OnClose(); }

GuideProxy::Step GuideProxy::Stored() {
  if (!LocalSave::HasKey(GUIDE_STEP)) {
    // A save from before the guide: its player is past the first steps.
    for (int world = 1; world <= 2; ++world)
      if (LocalSave::GetInt(LocalSave::WorldKey("ROADFLV", world), -1) >= 0) return Step::Done;
    return Step::TapFreeFloor;
  }
  int s = LocalSave::GetInt(GUIDE_STEP, 0);
  // A number outside 0 to 4 ends the guide instead of being cast to a step that does not exist.
  if (s < 0 || s > static_cast<int>(Step::Done)) return Step::Done;
  return static_cast<Step>(s);
}

void GuideProxy::OnOpen() {
  if (open_) return;
  open_ = true;
  if (eng::Button* b = btnSkip.get()) b->onClick.AddListener([this] { Skip(); }, this);
}

// The destructor calls this too. open_ turns a repeated call into a no-op, and the listener that
// captures this is removed before the object goes.
void GuideProxy::OnClose() {
  if (!open_) return;
  open_ = false;
  if (eng::Button* b = btnSkip.get()) b->onClick.RemoveListeners(this);
  if (eng::Node* n = ItemGO.get()) n->SetActive(false);
}

void GuideProxy::Skip() { SetStep(Step::Done); }

void GuideProxy::SetStep(Step s) {
  // Setting the same step again must not restart the goal's timer or write the save.
  if (s == step) return;
  step = s;
  goalShown_ = 0.f;
  LocalSave::SetInt(GUIDE_STEP, static_cast<int>(s));
  if (s == Step::Done)
    if (eng::Node* n = ItemGO.get()) n->SetActive(false);
}

void GuideProxy::Update() {
  eng::Node* item = ItemGO.get();
  if (!item || step == Step::Done) return;
  RoadMgr* roads = RoadMgr::Instance();
  CurrencyMgr* cash = CurrencyMgr::Instance();
  RoadControl* first = Floor(0);
  // Has the player done what the step asks?
  if (step == Step::TapFreeFloor && roads->RoadFLV() >= 0) SetStep(Step::Collect);
  // The tests run in step order, so one call can pass several steps: with floor 0 already at level
  // 2, TapFreeFloor moves through Collect and LevelUp to NextGoal at once. The level test covers a
  // player who has collected and already spent the money.
  if (step == Step::Collect && (cash->Money() > 0.0 || (first && first->RoadLV() > 1))) SetStep(Step::LevelUp);
  if (step == Step::LevelUp && first && first->RoadLV() > 1) SetStep(Step::NextGoal);
  if (step == Step::NextGoal && goalShown_ >= kGoalSeconds) SetStep(Step::Done);
  if (step == Step::Done) return;

  eng::Node* target = nullptr;
  std::string line = MainScreenOnTop() ? Line(target) : std::string();
  if (line.empty()) {
    if (item->activeSelf()) item->SetActive(false);
    return;
  }
  // Counts only frames on which the line shows, so time spent in another window does not use up
  // the goal's 12 seconds.
  if (step == Step::NextGoal) goalShown_ += eng::Time::unscaledDeltaTime();
  if (!item->activeSelf()) item->SetActive(true);
  if (eng::Text* t = txtLine.get(); t && t->text() != line) t->SetText(line);
  Place(target);
}

// target is written only when there is something to tap. If it stays null the line still shows,
// but Place hides the pointer.
std::string GuideProxy::Line(eng::Node*& target) const {
  RoadControl* first = Floor(0);
  CurrencyMgr* cash = CurrencyMgr::Instance();
  eng::Node* collect = ItemGO.get() ? ItemGO->parent()->Find("Bottom/btnCollect") : nullptr;
  if (collect && !collect->activeInHierarchy()) collect = nullptr;
  switch (step) {
    case Step::TapFreeFloor:
      target = Shown(first, "LockUI/FactoryUI/Lock/btnUpgrade");
      return Lang::Get("start.freeFloor");
    case Step::Collect:
      if (cash->TempMoney() <= 0.0) return Lang::Get("start.earning");
      target = collect;
      return Lang::Get("start.collect");
    case Step::LevelUp: {
      if (!first) return std::string();
      double price = CulMgr::Instance()->GetRoadLvMoney(0, first->RoadLV(), first->ReSet());
      if (cash->Money() >= price) {
        target = Shown(first, "UI/productLineUI/btnUpgrade");
        return Lang::Get("start.levelUp");
      }
      // Too little money for the level: the line names the price, and the pointer goes to the
      // collect button only while there is money waiting there.
      if (cash->TempMoney() > 0.0) target = collect;
      return Lang::Format("start.levelUpFor", AcNumMgr::ACNum(price, false, 3));
    }
    case Step::NextGoal: {
      int next = RoadMgr::Instance()->RoadFLV() + 1;
      // Floors run from 0 to 9, while the text gets next + 1: with only floor 0 open, next is 1
      // and the line says 2. Past floor 9 there is no goal to name.
      if (next > 9) return std::string();
      double price = CulMgr::Instance()->GetRoadUnLockMoney(next);
      target = Shown(Floor(next), "LockUI/FactoryUI");
      std::string when = Afford::TimeToAfford(price);
      if (when.empty()) return Lang::Format("start.nextGoalNow", next + 1, AcNumMgr::ACNum(price, false, 3));
      return Lang::Format("start.nextGoal", next + 1, AcNumMgr::ACNum(price, false, 3), when);
    }
    case Step::Done: break;
  }
  return std::string();
}

void GuideProxy::Place(eng::Node* target) {
  target_.reset(target);
  eng::Node* p = pointer.get();
  if (!p) return;
  eng::Rect box;
  if (!target || !eng::UiLayout::ScreenRect(target, box)) {
    if (p->activeSelf()) p->SetActive(false);
    return;
  }
  if (!p->activeSelf()) p->SetActive(true);
  auto* rect = p->GetComponent<eng::RectTransform>();
  if (!rect || !p->parent()) return;
  // The pointer hangs over the target and bobs; it is anchored at the middle of the full-screen
  // guide, in canvas units (screen pixels over the canvas scale, y up).
  bob_ += eng::Time::unscaledDeltaTime();
  // The lower bound keeps the divisions below from dividing by zero when the parent is scaled to
  // nothing.
  const float scale = std::max(1e-6f, p->parent()->lossyScale().y);
  const eng::Vec2 screen = eng::UiLayout::ScreenSize();
  const eng::Vec2 at = box.center();
  const float lift = box.height * 0.5f / scale + 30.f + 6.f * std::sin(bob_ * 6.f);
  // On a 1080 x 1920 screen at scale 2, a target 100 pixels high centred at (540, 400) gives x = 0
  // and y = 280 plus a lift of 25 + 30, so 335, swinging by 6 either way.
  rect->SetAnchoredPosition(eng::Vec2((at.x - screen.x * 0.5f) / scale, (screen.y * 0.5f - at.y) / scale + lift));
}
