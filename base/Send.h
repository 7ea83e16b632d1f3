#pragma once
// The game's one bus: Send::SendMsg(SendType::MoneyChange, 120.0), Send::RegisterMsg(type,
// BroadcastCallBack(this, &RoadUI::OnMoneyChange)).
#include "base/BaseSend.h"
#include "base/SendType.h"

class Send : public BaseSend<SendType, Send> {
 public:
  template <class... Args>
  static void SendMsg(SendType type, Args&&... args) {
    Objs objs;
    objs.reserve(sizeof...(Args));
    (objs.emplace_back(std::forward<Args>(args)), ...);
    Instance()->BaseSendMsg(type, objs);
  }
  static void SendMsgArray(SendType type, const Objs& objs) { Instance()->BaseSendMsg(type, objs); }
  static void RegisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance()->BaseRegisterMsg(type, callback);
  }
  static void UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance()->BaseUnregisterMsg(type, callback);
  }
};
