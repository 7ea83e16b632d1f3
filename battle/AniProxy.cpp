#include "battle/AniProxy.h"

#include <iterator>

// The list is shared with the invocations running over it: a change while one runs makes a new
// list, and a change with none running edits the list in place.
void MulticastAction::Add(const void* owner, std::function<void()> fn) {
  if (!handlers_)
    handlers_ = std::make_shared<List>();
  else if (handlers_.use_count() > 1)
    handlers_ = std::make_shared<List>(*handlers_);
  handlers_->emplace_back(owner, std::move(fn));
}

void MulticastAction::Remove(const void* owner) {
  if (!handlers_) return;
  // The last one added by this owner, as removing a delegate does.
  for (auto it = handlers_->rbegin(); it != handlers_->rend(); ++it) {
    if (it->first != owner) continue;
    size_t at = static_cast<size_t>(std::distance(handlers_->begin(), std::next(it).base()));
    if (handlers_.use_count() > 1) handlers_ = std::make_shared<List>(*handlers_);
    handlers_->erase(handlers_->begin() + static_cast<std::ptrdiff_t>(at));
    return;
  }
}

void MulticastAction::Invoke() const {
  // Handlers run over the list as it was when the call began.
  std::shared_ptr<const List> snapshot = handlers_;
  if (!snapshot) return;
  for (auto& h : *snapshot) h.second();
}

void AniProxy::AniOnce() {
  if (!AniAction.empty()) AniAction.Invoke();
}

void AniProxy::AniOnce2() {
  if (!AniAction2.empty()) AniAction2.Invoke();
}

bool AniProxy::OnMessage(std::string_view name) {
  if (name == "AniOnce") {
    AniOnce();
    return true;
  }
  if (name == "AniOnce2") {
    AniOnce2();
    return true;
  }
  return false;
}
