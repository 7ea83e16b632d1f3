/*
 * Keeps each balance in memory and in the store together and routes gains and losses through the
 * setters, so a listener woken by a balance broadcast finds the new value in both places. Init has
 * to come first: the store keys are empty until it fills them.
 */
#include "progression/CurrencyMgr.h"

#include "base/CurrentWorld.h"
#include "base/LocalSave.h"
#include "base/PlayStats.h"
#include "base/Send.h"
#include "progression/MissionType.h"

int CurrencyMgr::CurrentGameLv() { return CurrentWorld::GameLv(); }

void CurrencyMgr::SetMoney(double value) {
  m_Money = value;
  LocalSave::SetDouble(MONEY, m_Money);
  Send::SendMsg(SendType::MoneyChange, m_Money);
}

void CurrencyMgr::SetDiamond(double value) {
  // Needs the old balance as well as the new one, so it must run before m_Diamond is overwritten.
  PlayStats::DiamondChanged(m_Diamond, value);
  m_Diamond = value;
  LocalSave::SetDouble(DIAMOND, m_Diamond);
  Send::SendMsg(SendType::DiamondChange, m_Diamond);
}

void CurrencyMgr::SetTempMoney(double value) {
  m_TempMoney = value;
  LocalSave::SetDouble(TEMPMONEY, m_TempMoney);
  Send::SendMsg(SendType::TempMoneyChange, m_TempMoney);
}

void CurrencyMgr::Init() {
  level = CurrentGameLv();
  MONEY = MONEY_;
  m_Money = LocalSave::TextToDouble(LocalSave::GetString(MONEY, "0"));
  DIAMOND = DIAMOND_;
  m_Diamond = LocalSave::TextToDouble(LocalSave::GetString(DIAMOND, "0"));
  // The world number is part of the key, so world 2 reads TEMPMONEY2 and each world keeps its own
  // uncollected sum.
  TEMPMONEY = TEMPMONEY_ + std::to_string(level);
  m_TempMoney = LocalSave::TextToDouble(LocalSave::GetString(TEMPMONEY, "0"));
  Send::SendMsg(SendType::WorldChange);
}

void CurrencyMgr::AddMoney(double Num) {
  // The amount itself is counted: on a huge balance the sum may not change at all.
  PlayStats::EarnMoney(Num);
  SetMoney(Money() + Num);
  // The mission handler uses the last value only for Attack reports, so -1 here and 0 in
  // DecreaseMoney make no difference to progress.
  Send::SendMsg(SendType::MissionValueAdd, MissionType::Earn, Num, -1);
}

void CurrencyMgr::DecreaseMoney(double Num) {
  PlayStats::SpendMoney(Num);
  SetMoney(Money() - Num);
  Send::SendMsg(SendType::MissionValueAdd, MissionType::Spend, Num, 0);
}

void CurrencyMgr::AddDiamond(double Num) { SetDiamond(Diamond() + Num); }

void CurrencyMgr::DecreaseDiamond(double Num) { SetDiamond(Diamond() - Num); }

void CurrencyMgr::MoneyTempToTrue() {
  // Must run before the reset, because the amount is read from the balance that the next line
  // clears.
  AddMoney(TempMoney());
  SetTempMoney(0.0);
}

void CurrencyMgr::SetLevelMoney(double nowMoney) {
  PlayStats::EarnMoney(nowMoney);
  SetMoney(Money() + nowMoney);
}

double CurrencyMgr::GetMoney() { return LocalSave::TextToDouble(LocalSave::GetString(MONEY, "")); }
