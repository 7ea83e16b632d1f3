#pragma once
// One CEO's live state: the table row, the level (0 = not hired) and the skills the row names.
// Levels are shared by both worlds.
#include <string>
#include <vector>
#include "base/Lang.h"

#include "refdata/RefCEO.h"
#include "refdata/RefCEOSkill.h"

class CEOInfo {
 public:
  static constexpr const char* CEO_LV_KEY = "CEOLv_";

  // Table rows live for the whole process, so rows are held by pointer.
  const RefCEO* refCEO = nullptr;
  int m_lv = 0;
  std::vector<const RefCEOSkill*> skillList;

  // Loads the stored level and looks up the skills named in the row's Skills text.
  explicit CEOInfo(const RefCEO* row);

  int Lv() const { return m_lv; }
  // Stores the level under "CEOLv_" + Index at once.
  void SetLv(int value);

  // Diamonds for the next level.
  double GetCost() const;
  bool CanUpgrade() const;
  bool IsMax() const;
  // One level up, paid in diamonds unless free (a hire is a free level from 0 to 1).
  void Upgrade(bool free);
  float GetSkillAddition(const RefCEOSkill& refSkill) const;
  const std::string& GetName() const { return Lang::Pick(refCEO->Name, refCEO->NameZh); }
  const std::string& GetCEOIcon() const { return refCEO->Icon; }

 private:
  std::string LvKey() const;
};
