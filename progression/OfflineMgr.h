#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real manager replaces this file.
#include "frame/Singleton.h"

class OfflineMgr : public Singleton<OfflineMgr> {
 public:
  void Init() {}
  void Clear() {}
  void OnPause(bool pause) { lastPause = pause; ++pauseCalls; }
  float GetOffTimeRewardMul() const { return 1.f; }
  // What the last OnPause call received (start-up forwarding is observable before the real manager lands).
  bool lastPause = false;
  int pauseCalls = 0;
};
