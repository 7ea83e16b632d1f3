/*
 * Reads one row into the record; the getters take just a column name, so the base call receiving
 * the row comes first.
 */
#include "refdata/RefProduct.h"

void RefProduct::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Lv = GetInt("Lv");
  Speed = GetFloat("Speed");
}
