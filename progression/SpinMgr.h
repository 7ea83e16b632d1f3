#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real component replaces this file.
#include "frame/Singleton.h"

class SpinMgr : public SingletonComponent<SpinMgr> {
 public:
  void Init() {}
  void Clear() {}
};
