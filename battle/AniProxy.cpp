#include "battle/AniProxy.h"

void MulticastAction::Add(const void* owner, std::function<void()> fn) { handlers_.emplace_back(owner, std::move(fn)); }

void MulticastAction::Remove(const void* owner) {
  // The last one added by this owner, as removing a delegate does.
  for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
    if (it->first == owner) {
      handlers_.erase(std::next(it).base());
      return;
    }
  }
}

void MulticastAction::Invoke() const {
  auto snapshot = handlers_;
  for (auto& h : snapshot) h.second();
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
