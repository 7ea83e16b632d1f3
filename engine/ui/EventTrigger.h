#pragma once
// Calls back code for pointer events on its node: one entry per event kind, each with its own
// listeners receiving the event data. Like the classic event trigger it takes every kind of
// event it is offered, so pointer events stop at it and do not go on to its parents.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiAction.h"
#include "engine/ui/UiEvents.h"

namespace eng {

class EventTrigger : public ComponentT<EventTrigger>, public UiEventHandler {
 public:
  using Callback = std::function<void(PointerEventData&)>;
  struct Entry {
    UiEventType eventID = UiEventType::PointerClick;
    UiAction<PointerEventData&> callback;
  };

  std::vector<Entry> triggers;

  // The entry for this kind, created when missing.
  Entry& GetOrAddEntry(UiEventType type);
  Entry* FindEntry(UiEventType type);
  UiAction<PointerEventData&>::Id AddListener(UiEventType type, Callback fn, const void* owner = nullptr);
  bool RemoveListener(UiEventType type, UiAction<PointerEventData&>::Id id);
  int RemoveListeners(UiEventType type, const void* owner);
  int RemoveListeners(const void* owner);
  void RemoveAllListeners();

  bool HandlesUiEvent(UiEventType) const override { return true; }
  void OnUiEvent(UiEventType type, PointerEventData& data) override;
};

}  // namespace eng
