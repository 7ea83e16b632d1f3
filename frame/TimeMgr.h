#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real manager replaces this file.
#include "frame/Singleton.h"

class TimeMgr : public Singleton<TimeMgr> {
 public:
  void Init() {}
  void Clear() {}
  void Update() {}
};
