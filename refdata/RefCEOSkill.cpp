/*
 * Fills one skill record from the current row.
 */
#include "refdata/RefCEOSkill.h"

void RefCEOSkill::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  // An empty or unknown cell gives the member numbered 0.
  CEOSkillType = GetEnum<::CEOSkillType>("CEOSkillType");
  Desc = GetString("Desc");
  DescZh = GetOptionalString("DescZh");
  Add = GetFloat("Add");
}
