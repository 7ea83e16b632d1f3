#pragma once
// The game's one bus: Send::SendMsg(SendType::MoneyChange, 120.0), Send::RegisterMsg(type,
// BroadcastCallBack(this, &RoadUI::OnMoneyChange)).
#include <deque>

#include "base/BaseSend.h"
#include "base/SendType.h"

class Send : public BaseSend<SendType, Send> {
 public:
  template <class... Args>
  static void SendMsg(SendType type, Args&&... args) {
    Send* bus = Instance();
    ArgsLease lease(*bus);
    (lease.objs.emplace_back(std::forward<Args>(args)), ...);
    bus->BaseSendMsg(type, lease.objs);
  }
  static void SendMsgArray(SendType type, const Objs& objs) { Instance()->BaseSendMsg(type, objs); }
  static void RegisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance()->BaseRegisterMsg(type, callback);
  }
  static void UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance()->BaseUnregisterMsg(type, callback);
  }

 private:
  // The argument list of a send, one per depth of nested sends, kept with its room between sends.
  // A deque, so that a nested send adding a depth leaves the outer lists where they are.
  struct ArgsLease {
    Send& bus;
    Objs& objs;
    explicit ArgsLease(Send& b) : bus(b), objs(b.Lend()) {}
    ~ArgsLease() { bus.Return(); }
    ArgsLease(const ArgsLease&) = delete;
    ArgsLease& operator=(const ArgsLease&) = delete;
  };
  Objs& Lend() {
    if (argsDepth_ == argsPool_.size()) argsPool_.emplace_back();
    return argsPool_[argsDepth_++];
  }
  // The values go at once (a boxed string or handle is not kept alive by the bus).
  void Return() { argsPool_[--argsDepth_].clear(); }
  std::deque<Objs> argsPool_;
  size_t argsDepth_ = 0;
};
