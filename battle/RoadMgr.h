#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real manager replaces this file.
#include "frame/Singleton.h"

class RoadMgr : public Singleton<RoadMgr> {
 public:
  // Highest unlocked floor of the current world; -1 while none is unlocked.
  int m_RoadFLV = -1;
  void Init() {}
  void Clear() {}
};
