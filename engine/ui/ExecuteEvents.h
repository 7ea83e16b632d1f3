#pragma once
// Delivers one UI event to a node: to its own handlers, or to the first node up the hierarchy
// that has a handler of that kind (how a tap on a button's label reaches the button).
#include "engine/ui/UiEvents.h"

namespace eng {

class ExecuteEvents {
 public:
  // Delivers the event to every active, enabled handler of that kind on this very node.
  // Returns true when at least one handler received it.
  static bool Execute(Node* target, UiEventType type, PointerEventData& data);
  // The first node from start upward (start included) with an active handler of that kind.
  static Node* GetEventHandler(Node* start, UiEventType type);
  // Execute on GetEventHandler(start); returns the node that received it, or nullptr.
  static Node* ExecuteHierarchy(Node* start, UiEventType type, PointerEventData& data);
  static bool CanHandle(const Node* node, UiEventType type);
};

}  // namespace eng
