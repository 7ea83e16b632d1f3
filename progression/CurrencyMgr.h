#pragma once
// The player's balances: money, diamonds (both shared by the two worlds) and the current world's
// uncollected temporary money. Every change is written to the store at once and then broadcast
// (MoneyChange / DiamondChange / TempMoneyChange with the new balance); other code changes
// balances only through here and checks affordability itself: balances are never clamped.
#include <string>

#include "base/Singleton.h"

class CurrencyMgr : public Singleton<CurrencyMgr> {
 public:
  std::string MONEY;
  std::string MONEY_ = "MONEY";
  double m_Money = 0.0;
  std::string DIAMOND;
  std::string DIAMOND_ = "DIAMOND";
  double m_Diamond = 0.0;
  std::string TEMPMONEY;
  std::string TEMPMONEY_ = "TEMPMONEY";
  double m_TempMoney = 0.0;
  int level = 0;

  double Money() const { return m_Money; }
  void SetMoney(double value);
  double Diamond() const { return m_Diamond; }
  void SetDiamond(double value);
  double TempMoney() const { return m_TempMoney; }
  void SetTempMoney(double value);

  // Loads the balances of the current world and announces WorldChange; writes nothing.
  void Init();
  // Nothing to release: the cached balances stay until the next Init.
  void Clear() {}

  // Money up by Num, reported to the missions as earned (Earn, Num, -1).
  void AddMoney(double Num);
  // Money down by Num, reported to the missions as spent (Spend, Num, 0).
  void DecreaseMoney(double Num);
  // Diamonds up by Num (negative spends); no mission report.
  void AddDiamond(double Num);
  void DecreaseDiamond(double Num);
  // Collects the temporary money: all of it counts as earned, then it is 0.
  void MoneyTempToTrue();
  // Adds the offline gain to money; no mission report.
  void SetLevelMoney(double nowMoney);
  // The money balance as stored, bypassing the cache (missing reads 0).
  double GetMoney();

 private:
  static int CurrentGameLv();
};
