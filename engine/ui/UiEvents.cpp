/*
 * Converts UI event types to and from their names through one table indexed by the enum value.
 */
#include "engine/ui/UiEvents.h"

namespace eng {

namespace {
// Must keep the order of UiEventType, because both lookups use the index as the value.
const char* kNames[kUiEventTypeCount] = {
    "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick", "InitializePotentialDrag",
    "BeginDrag",    "Drag",        "EndDrag",     "Drop",      "Scroll",       "Submit",
    "Cancel"};
}  // namespace

const char* UiEventTypeName(UiEventType type) {
  int i = static_cast<int>(type);
  return (i >= 0 && i < kUiEventTypeCount) ? kNames[i] : "?";
}

// Matching is exact and case-sensitive; out is untouched on failure.
bool ParseUiEventType(std::string_view name, UiEventType& out) {
  for (int i = 0; i < kUiEventTypeCount; ++i) {
    if (name == kNames[i]) {
      out = static_cast<UiEventType>(i);
      return true;
    }
  }
  return false;
}

}  // namespace eng
