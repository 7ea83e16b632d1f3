#pragma once
// A news tip.
#include <cstdint>
#include <string>

#include "refdata/RefBase.h"

class RefTipNews : public RefRecord<RefTipNews> {
 public:
  int32_t Index = 0;
  std::string Title;
  std::string TitleZh;  // the same in Chinese (Lang::Pick chooses)
  std::string Desc;
  std::string DescZh;  // the same in Chinese (Lang::Pick chooses)

  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const TableRow& _value, int _line) override;
};
