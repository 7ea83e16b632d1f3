#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real manager replaces this file.
#include "frame/Singleton.h"

class MissionMgr : public Singleton<MissionMgr> {
 public:
  void InitList() {}
  void InitMsg() {}
  void Clear() {}
};
