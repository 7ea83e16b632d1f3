/*
 * Passes the battle's requests to functions held in one shared Hooks object and gives a neutral
 * answer where a hook is empty. The latest new-floor offer is also recorded in the Interim state,
 * which a singleton reset clears while the hooks stay filled.
 */
#include "battle/BattleLinks.h"

#include "base/Singleton.h"
#include "engine/core/Node.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"

namespace BattleLinks {

namespace {
bool s_registered = false;
}

Interim& interim() {
  static Interim state;
  if (!s_registered) {
    s_registered = true;
    // A fresh test world starts from a fresh game.
    SingletonRegistry::AddReset([] {
      // ResetInterim calls interim() again, so the flag must still be true here or a second reset
      // would be added. Clearing it afterwards lets the next use register anew.
      ResetInterim();
      s_registered = false;
    });
  }
  return state;
}

void ResetInterim() { interim() = Interim{}; }

Hooks& hooks() {
  static Hooks h;
  return h;
}

void OpenNewFloorWindow(int bh) {
  if (hooks().openNewFloorWindow) hooks().openNewFloorWindow(bh);
}

void ChangeNewFloor(bool show) {
  interim().newFloorOffer = show;
  ++interim().newFloorOffers;
  if (hooks().changeNewFloor) hooks().changeNewFloor(show);
}

void OpenResetFloorWindow(RoadControl* road) {
  if (hooks().openResetFloorWindow) hooks().openResetFloorWindow(road);
}

eng::Node* MainScreen() { return hooks().mainScreen ? hooks().mainScreen() : nullptr; }

bool PanelHasRoom(const eng::Node* panel) {
  return eng::Screen::neverDrawn() || !hooks().panelHasRoom || hooks().panelHasRoom(panel);
}

uint64_t PanelRoomVersion(const eng::Node* panel) {
  return !eng::Screen::neverDrawn() && hooks().panelRoomVersion ? hooks().panelRoomVersion(panel) : 0;
}

void SetScreenless(bool screenless) { eng::Screen::SetNeverDrawn(screenless); }

bool Screenless() { return eng::Screen::neverDrawn(); }

void SetLabel(eng::Node* node, const std::string& text) {
  if (!node) return;
  eng::Text* label = node->GetComponent<eng::Text>();
  // The node's own text wins over one below it; with neither, nothing is written.
  if (!label) label = node->GetComponentInChildren<eng::Text>(true);
  if (label) label->SetText(text);
}

eng::Vec2 PointerPosition(const Box& event) {
  if (const auto* e = event.Ptr<eng::PointerEventData>()) return e->position;
  // The boxed pointer may itself be null, which gives (0, 0), as does a box of another type.
  if (const auto* e = event.Ptr<eng::PointerEventData*>()) return *e ? (*e)->position : eng::Vec2(0.f);
  if (const auto* v = event.Ptr<eng::Vec2>()) return *v;
  return eng::Vec2(0.f);
}

}  // namespace BattleLinks
