#include "refdata/RefCEO.h"

void RefCEO::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  Name = GetString("Name");
  Skills = GetString("Skills");
  Probability = GetInt("Probability");
  Cost = GetInt("Cost");
  Icon = GetString("Icon");
  Desc = GetString("Desc");
  BuildingID = GetInt("BuildingID");
  BuildingName = GetString("BuildingName");
}
