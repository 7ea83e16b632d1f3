#pragma once
// A list of listeners for a widget event (a button's onClick, an event trigger's entry).
// Listeners are removed by the id AddListener returned, or all at once by the owner tag they were
// added with. Invoking is safe while listeners add or remove listeners: a listener removed during
// the call is not called any more, one added during the call waits for the next one.
// Copying a widget (cloning a template) copies no listeners: they belong to the code that added
// them, not to the template.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiAction {
 public:
  using Fn = std::function<void(Args...)>;
  using Id = uint64_t;

  UiAction() = default;
  ~UiAction() { *alive_ = false; }
  UiAction(const UiAction&) {}
  UiAction& operator=(const UiAction&) {
    listeners_.clear();
    return *this;
  }
  UiAction(UiAction&& o) noexcept : listeners_(std::move(o.listeners_)) {}
  UiAction& operator=(UiAction&& o) noexcept {
    listeners_ = std::move(o.listeners_);
    return *this;
  }

  Id AddListener(Fn fn, const void* owner = nullptr) {
    if (!fn) return 0;
    Id id = NextId();
    listeners_.push_back({id, owner, std::move(fn)});
    return id;
  }
  bool RemoveListener(Id id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.id == id; });
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
  }
  // Removes every listener added with this owner tag; returns how many.
  int RemoveListeners(const void* owner) {
    size_t before = listeners_.size();
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.owner == owner; }),
                     listeners_.end());
    return static_cast<int>(before - listeners_.size());
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  bool HasListener(Id id) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.id == id; });
  }

  // The current listeners, for callers that must survive the action moving while they run.
  std::vector<std::pair<Id, Fn>> Snapshot() const {
    std::vector<std::pair<Id, Fn>> out;
    out.reserve(listeners_.size());
    for (auto& l : listeners_) out.emplace_back(l.id, l.fn);
    return out;
  }

  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    std::vector<Id> ids;
    ids.reserve(listeners_.size());
    for (auto& l : listeners_) ids.push_back(l.id);
    std::shared_ptr<bool> alive = alive_;
    for (Id id : ids) {
      if (!*alive) return;  // a listener destroyed the action's owner
      auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.id == id; });
      if (it == listeners_.end()) continue;
      Fn fn = it->fn;  // the listener may remove itself while it runs
      fn(args...);
    }
  }

 private:
  struct Listener {
    Id id;
    const void* owner;
    Fn fn;
  };
  static Id NextId() {
    static Id next = 1;
    return next++;
  }
  std::vector<Listener> listeners_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
