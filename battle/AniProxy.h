#pragma once
// Relays an animation clip's events ("AniOnce", "AniOnce2") to the handlers of the object it animates.
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

// A list of handlers, each added under an owner key so that the owner can remove it again.
class MulticastAction {
 public:
  void Add(const void* owner, std::function<void()> fn);
  void Remove(const void* owner);
  bool empty() const { return !handlers_ || handlers_->empty(); }
  size_t size() const { return handlers_ ? handlers_->size() : 0; }
  void Invoke() const;

 private:
  using List = std::vector<std::pair<const void*, std::function<void()>>>;
  std::shared_ptr<List> handlers_;
};

class AniProxy : public eng::ComponentT<AniProxy> {
 public:
  AniProxy() = default;
  // Handlers belong to the object that added them: a clone starts without any.
  AniProxy(const AniProxy&) : eng::ComponentT<AniProxy>() {}

  MulticastAction AniAction;
  MulticastAction AniAction2;

  void AniOnce();
  void AniOnce2();
  bool OnMessage(std::string_view name) override;
};
