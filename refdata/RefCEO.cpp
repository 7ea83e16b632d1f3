/*
 * Fills one CEO record from the current row; Skills stays unsplit text here.
 */
#include "refdata/RefCEO.h"

void RefCEO::LoadByLine(const TableRow& _value, int _line) {
  // Must come first, as the getters below read the row it sets. The optional columns may be absent
  // without an error line.
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  Name = GetString("Name");
  NameZh = GetOptionalString("NameZh");
  Skills = GetString("Skills");
  Probability = GetInt("Probability");
  Cost = GetInt("Cost");
  Icon = GetString("Icon");
  Desc = GetString("Desc");
  DescZh = GetOptionalString("DescZh");
  BuildingID = GetInt("BuildingID");
  BuildingName = GetString("BuildingName");
  BuildingNameZh = GetOptionalString("BuildingNameZh");
}
