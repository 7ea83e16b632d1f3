#include "engine/ui/EventTrigger.h"

namespace eng {

EventTrigger::Entry* EventTrigger::FindEntry(UiEventType type) {
  for (auto& e : triggers)
    if (e.eventID == type) return &e;
  return nullptr;
}

EventTrigger::Entry& EventTrigger::GetOrAddEntry(UiEventType type) {
  if (Entry* e = FindEntry(type)) return *e;
  triggers.push_back(Entry{type, {}});
  return triggers.back();
}

UiAction<PointerEventData&>::Id EventTrigger::AddListener(UiEventType type, Callback fn, const void* owner) {
  return GetOrAddEntry(type).callback.AddListener(std::move(fn), owner);
}

bool EventTrigger::RemoveListener(UiEventType type, UiAction<PointerEventData&>::Id id) {
  for (auto& e : triggers)
    if (e.eventID == type && e.callback.RemoveListener(id)) return true;
  return false;
}

int EventTrigger::RemoveListeners(UiEventType type, const void* owner) {
  int n = 0;
  for (auto& e : triggers)
    if (e.eventID == type) n += e.callback.RemoveListeners(owner);
  return n;
}

int EventTrigger::RemoveListeners(const void* owner) {
  int n = 0;
  for (auto& e : triggers) n += e.callback.RemoveListeners(owner);
  return n;
}

void EventTrigger::RemoveAllListeners() {
  for (auto& e : triggers) e.callback.RemoveAllListeners();
}

void EventTrigger::OnUiEvent(UiEventType type, PointerEventData& data) {
  // Listeners may add entries (moving the list) or remove listeners while they run: work from a
  // snapshot and look the entry up by index before every call.
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (triggers[i].eventID != type) continue;
    auto snapshot = triggers[i].callback.Snapshot();
    for (auto& [id, fn] : snapshot) {
      if (i >= triggers.size() || triggers[i].eventID != type) break;
      if (!triggers[i].callback.HasListener(id)) continue;
      Weak<Component> self(this);
      fn(data);
      if (!self) return;  // destroyed by its own listener
    }
  }
}

}  // namespace eng
