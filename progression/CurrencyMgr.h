#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real manager replaces this file.
#include "frame/Singleton.h"

class CurrencyMgr : public Singleton<CurrencyMgr> {
 public:
  void Init() {}
  void Clear() {}
  void SetLevelMoney(double money) { m_Money = money; }
  double m_Money = 0.0;
};
