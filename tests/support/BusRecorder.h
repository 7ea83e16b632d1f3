#pragma once
// Records every broadcast of one message kind while it lives, arguments and all.
#include <vector>

#include "base/Send.h"

namespace fgtest {

struct BusRecorder {
  explicit BusRecorder(SendType t) : type(t) { Send::RegisterMsg(type, BroadcastCallBack(this, &BusRecorder::On)); }
  ~BusRecorder() { Send::UnregisterMsg(type, BroadcastCallBack(this, &BusRecorder::On)); }
  BusRecorder(const BusRecorder&) = delete;
  BusRecorder& operator=(const BusRecorder&) = delete;
  void On(const Objs& objs) { calls.push_back(objs); }
  SendType type;
  std::vector<Objs> calls;
};

}  // namespace fgtest
