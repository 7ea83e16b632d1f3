/*
 * Copies one row, a unit id and its suffix, into the record.
 */
#include "refdata/RefUnits.h"

void RefUnits::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  UnitsID = GetInt("UnitsID");
  Part = GetString("Part");
}
