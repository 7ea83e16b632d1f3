/*
 * Delivers UI events to the components of a node, or to the nearest node at or above it that can
 * take them. Only active, enabled components that accept the event type count as handlers.
 */
#include "engine/ui/ExecuteEvents.h"

#include <vector>

#include "engine/core/Node.h"

namespace eng {

namespace {
UiEventHandler* AsHandler(Component* c, UiEventType type) {
  if (!c->isActiveAndEnabled()) return nullptr;
  auto* h = dynamic_cast<UiEventHandler*>(c);
  return (h && h->HandlesUiEvent(type)) ? h : nullptr;
}
}  // namespace

bool ExecuteEvents::CanHandle(const Node* node, UiEventType type) {
  if (!node || !node->activeInHierarchy()) return false;
  for (auto& c : node->components())
    if (AsHandler(c.get(), type)) return true;
  return false;
}

bool ExecuteEvents::Execute(Node* target, UiEventType type, PointerEventData& data) {
  if (!target || !target->activeInHierarchy()) return false;
  // Collect first: a handler may add or remove components while it runs.
  std::vector<Weak<Component>> handlers;
  for (auto& c : target->components())
    if (AsHandler(c.get(), type)) handlers.emplace_back(c.get());
  bool any = false;
  for (auto& w : handlers) {
    Component* c = w.get();
    // An earlier handler may have destroyed this component; the AsHandler call below repeats the
    // test because it may also have been disabled.
    if (!c) continue;
    if (UiEventHandler* h = AsHandler(c, type)) {
      h->OnUiEvent(type, data);
      any = true;
    }
  }
  return any;
}

Node* ExecuteEvents::GetEventHandler(Node* start, UiEventType type) {
  for (Node* n = start; n; n = n->parent())
    if (CanHandle(n, type)) return n;
  return nullptr;
}

Node* ExecuteEvents::ExecuteHierarchy(Node* start, UiEventType type, PointerEventData& data) {
  Node* h = GetEventHandler(start, type);
  // Only the nearest capable node is tried; its parents do not get the event, even if no handler
  // ran.
  if (h && Execute(h, type, data)) return h;
  return nullptr;
}

}  // namespace eng
