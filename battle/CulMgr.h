#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real component replaces this file.
#include "frame/Singleton.h"

class CulMgr : public SingletonComponent<CulMgr> {
 public:
  void Init() {}
  void Clear() {}
  // Income of the whole building for the given seconds.
  double GetAllIncome(int /*seconds*/) const { return 0.0; }
};
