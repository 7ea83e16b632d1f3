/*
 * Holds one upgrade's level, prices the next one and turns levels into a bonus. The constructor
 * loads the saved level, and SetLv changes memory and store together. Upgrade pays, raises the
 * level and then broadcasts ResearchRefresh, so listeners read the new level.
 */
#include "progression/UpgradeInfo.h"
#include "base/Lang.h"

#include <cmath>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "engine/text/NumText.h"
#include "progression/CurrencyMgr.h"

UpgradeInfo::UpgradeInfo(const RefUpgrade* row) : refUpgrade(row) { InitData(); }

std::string UpgradeInfo::LvKey() const { return LocalSave::FormatKey(UPGRADE_LV_KEY, refUpgrade->Index); }

void UpgradeInfo::InitData() { m_Lv = LocalSave::GetInt(LvKey(), m_Lv); }

// Stores the value as given, without limiting it to the row's Max.
void UpgradeInfo::SetLv(int value) {
  m_Lv = value;
  LocalSave::SetInt(LvKey(), value);
}

bool UpgradeInfo::IsMax() const { return Lv() >= refUpgrade->Max; }

// Needs a Max above 0, as the division has no guard.
float UpgradeInfo::GetLvProgress() const { return static_cast<float>(Lv()) / static_cast<float>(refUpgrade->Max); }

double UpgradeInfo::GetCost() const {
  // Single precision throughout, as the price table was tuned with it; a price past the float
  // range becomes infinite, which no balance reaches.
  const float baseCost = static_cast<float>(refUpgrade->BaseCost);
  const float grind = refUpgrade->GrindRate;
  const float lv = static_cast<float>(Lv());
  // Epic prices rise in a straight line: base 50 and grind 25 at level 3 cost 125.
  if (refUpgrade->UpgradeType == UpgradeType::Epic) return static_cast<double>(baseCost + grind * lv);
  // The whole part of e is the power of ten and its fraction adds up to one more multiple. Base 10
  // and grind 0.5 at level 4 give e = 2.15, so about 10 x 100 x 1.15 = 1150.
  const float e = 2.f * (grind * ((lv + 1.f) * 0.43f));
  // Truncated in float: the same whole number as an int conversion, without its overflow.
  const float k = std::trunc(e);
  const float cost = baseCost * powf(10.f, k) * (1.f + std::fmod(e, 1.f));
  return static_cast<double>(cost);
}

bool UpgradeInfo::CanUpgrade() const {
  if (IsMax()) return false;
  const CurrencyMgr* currency = CurrencyMgr::Instance();
  // The balance has to be the one Upgrade will charge for this row type.
  const double balance = refUpgrade->UpgradeType == UpgradeType::Epic ? currency->Diamond() : currency->Money();
  return balance >= GetCost();
}

float UpgradeInfo::GetProfit(int _lv) const {
  const int levels = _lv != 0 ? _lv : Lv();
  return refUpgrade->Profit * static_cast<float>(levels);
}

// A Profit of 0.05 at 3 levels reads "+15%" for the percentage kinds.
std::string UpgradeInfo::GetProfitStr(int _lv) const {
  const float v = GetProfit(_lv);
  std::string text = "+";
  switch (refUpgrade->ProfitType) {
    case ProfitType::WeaponDamage:
    case ProfitType::WeaponAttackSpeed:
    case ProfitType::WeaponSputteringRange:
    case ProfitType::AttackIncome:
    case ProfitType::FreeCash: text += eng::FormatNumber(v, "0%"); return text;
    case ProfitType::AutoCollectTime:
    case ProfitType::BoostTime:
      // These rows count in minutes.
      text += Lang::Format("upgrade.minutes", v);
      return text;
  }
  return "";
}

void UpgradeInfo::Upgrade(bool isFree) {
  if (!isFree) {
    // Read before SetLv, because GetCost follows the current level and would give the next price
    // afterwards.
    const double cost = GetCost();
    if (refUpgrade->UpgradeType == UpgradeType::Epic)
      CurrencyMgr::Instance()->DecreaseDiamond(cost);
    else
      CurrencyMgr::Instance()->DecreaseMoney(cost);
  }
  SetLv(Lv() + 1);
  Send::SendMsg(SendType::ResearchRefresh, refUpgrade->ProfitType);
}

int UpgradeInfo::CanFreeUpgradeCount() const { return !IsMax() && !CanUpgrade() ? 1 : 0; }

// Reloads the saved level, dropping a value in memory that differs from the store.
void UpgradeInfo::ResetAll() { InitData(); }
