#pragma once
// The CEOs: hired with diamonds by a weighted draw (the first hire is free and always the first
// CEO of the table), levelled up with diamonds, and the summed skill bonus of each kind that the
// offline earnings, floor payouts, unlock prices and time locks read. Levels and the hire count
// are shared by both worlds.
#include <map>
#include <memory>
#include <vector>

#include "base/Box.h"
#include "base/Singleton.h"
#include "progression/CEOInfo.h"
#include "refdata/RefEnums.h"

class CEOMgr : public Singleton<CEOMgr> {
 public:
  static constexpr const char* HIRE_CEO_COUNT_KEY = "HireCEOCount";

  // Paid hires so far.
  int m_hireCount = 0;
  // One per table row, table order. Rebuilt at every world start; the pointers stay valid until then.
  std::vector<std::unique_ptr<CEOInfo>> infoList;
  std::map<CEOSkillType, float> additionDic;

  int HireCount() const { return m_hireCount; }
  // Stores the count under "HireCEOCount" at once.
  void SetHireCount(int value);

  void Init();
  void InitList();
  void Clear();
  void InitMsg();
  void ClearMsg();
  // Bus handler of CEOUpgrade: a level changed, so the bonuses are summed again.
  void CEOUpgrade(const Objs& objs);

  // 20 x n diamonds: n is the building id when it is not 0, else the hire count.
  double GetHireCost(int buidingID) const;
  bool CanHire(int buidingID) const;
  // Some CEO is not hired yet.
  bool HasCEOLock() const;
  // Hires one unhired CEO by weight; with `fix` the hire is free and not counted.
  void RandomHire(bool fix);
  // Hires a chosen CEO at its building price.
  void HireCEO(CEOInfo* ceoInfo);
  CEOInfo* GetInfo(int index) const;
  float GetTypeAddition(CEOSkillType skillType) const;
  void RefreshAddition();
  // The totals have been summed at least once in this run. Before that (a cold start reaches the
  // floors before the CEOs) every total reads 0 for want of knowing, not because it is 0.
  bool AdditionKnown() const { return additionKnown_; }
  bool CanUnlockOrUpgrade() const;

  // The weighted pick: the first candidate, in order, whose running sum of Probability reaches r
  // (r drawn from 1 to the total); nullptr when none does.
  static CEOInfo* PickByWeight(const std::vector<CEOInfo*>& candidates, int r);

 private:
  bool additionKnown_ = false;
};
