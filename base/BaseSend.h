#pragma once
// The message bus. A sender broadcasts a kind with an array of boxed arguments; every handler
// registered for that kind runs at once, in registration order, over a snapshot of the list taken
// before the first handler runs.
#include <array>
#include <cstring>
#include <map>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/Box.h"
#include "base/Singleton.h"

// A handler: a method of a target object taking the argument array. Two handlers are equal when
// they call the same method on the same object, so code unregisters by building the handler again.
// A handler is a few plain words (target, method, a calling function): copying one never allocates.
class BroadcastCallBack {
 public:
  BroadcastCallBack() = default;

  template <class C>
  BroadcastCallBack(C* target, void (C::*method)(const Objs&))
      : target_(target), targetType_(&typeid(C)), call_(&CallMethod<C>) {
    static_assert(sizeof(method) <= sizeof(methodBytes_), "member pointer too large");
    std::memcpy(methodBytes_.data(), &method, sizeof(method));
  }

  // A free function or static method; equal to another built from the same function.
  explicit BroadcastCallBack(void (*fn)(const Objs&)) : target_(nullptr), targetType_(&typeid(void)), call_(&CallFree) {
    static_assert(sizeof(fn) <= sizeof(methodBytes_));
    std::memcpy(methodBytes_.data(), &fn, sizeof(fn));
  }

  void operator()(const Objs& objs) const {
    if (call_) call_(*this, objs);
  }
  bool empty() const { return !call_; }
  const void* target() const { return target_; }

  bool operator==(const BroadcastCallBack& o) const {
    return target_ == o.target_ && *targetType_ == *o.targetType_ && methodBytes_ == o.methodBytes_;
  }

 private:
  template <class C>
  static void CallMethod(const BroadcastCallBack& self, const Objs& objs) {
    void (C::*method)(const Objs&);
    std::memcpy(&method, self.methodBytes_.data(), sizeof(method));
    // The target was given as a C* that may be changed through.
    (static_cast<C*>(const_cast<void*>(self.target_))->*method)(objs);
  }
  static void CallFree(const BroadcastCallBack& self, const Objs& objs) {
    void (*fn)(const Objs&);
    std::memcpy(&fn, self.methodBytes_.data(), sizeof(fn));
    if (fn) fn(objs);
  }

  const void* target_ = nullptr;
  const std::type_info* targetType_ = &typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> methodBytes_{};
  void (*call_)(const BroadcastCallBack&, const Objs&) = nullptr;
};

template <class T, class S>
class BaseSend : public Singleton<S> {
 public:
  void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
    auto& list = broadcastTable[type];
    for (auto& h : list)
      if (h == callback) return;
    list.push_back(callback);
  }

  void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
    auto it = broadcastTable.find(type);
    if (it == broadcastTable.end()) return;
    auto& list = it->second;
    for (auto h = list.begin(); h != list.end(); ++h) {
      if (*h == callback) {
        list.erase(h);
        return;
      }
    }
  }

  void BaseSendMsg(T type, const Objs& objs) {
    auto it = broadcastTable.find(type);
    if (it == broadcastTable.end()) return;
    // The snapshot goes on a stack shared by nested sends: a handler that sends again puts its
    // own snapshot above this one, and the stack keeps its room from one send to the next.
    const size_t base = snapshots_.size();
    snapshots_.insert(snapshots_.end(), it->second.begin(), it->second.end());
    const size_t end = snapshots_.size();
    struct Pop {
      std::vector<BroadcastCallBack>& stack;
      size_t base;
      ~Pop() { stack.resize(base); }
    } pop{snapshots_, base};
    for (size_t i = base; i < end; ++i) {
      const BroadcastCallBack h = snapshots_[i];  // a nested send may move the stack
      h(objs);
    }
  }

  // Number of handlers registered for a kind (diagnostics and tests).
  size_t HandlerCount(T type) const {
    auto it = broadcastTable.find(type);
    return it == broadcastTable.end() ? 0 : it->second.size();
  }
  bool HasList(T type) const { return broadcastTable.find(type) != broadcastTable.end(); }

 protected:
  std::map<T, std::vector<BroadcastCallBack>> broadcastTable;

 private:
  std::vector<BroadcastCallBack> snapshots_;
};
