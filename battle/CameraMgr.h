#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real manager replaces this file.
#include "frame/Singleton.h"

class CameraMgr : public Singleton<CameraMgr> {
 public:
  void Init() {}
  void Clear() {}
};
