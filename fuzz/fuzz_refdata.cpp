// libFuzzer target: any text through the table parser, then the record loader of one table type
// (or every typed getter on every column), chosen by the first byte. Inputs that start with "#<f><c>" (two digits)
// choose the field and content line numbers; all others are read the way the registry reads the shipped tables (2 and
// 3).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefAchievement.h"
#include "refdata/RefCEO.h"
#include "refdata/RefCEOSkill.h"
#include "refdata/RefMission.h"
#include "refdata/RefProduct.h"
#include "refdata/RefSpin.h"
#include "refdata/RefTipGift.h"
#include "refdata/RefTipGuide.h"
#include "refdata/RefTipNews.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"

namespace {

// Reads every column of the current row with every getter.
class RefEverything : public RefBase {
 public:
  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const TableRow& row, int line) override {
    RefBase::LoadByLine(row, line);
    for (const auto& [field, cell] : row) {
      sink += GetInt(field);
      sink += GetFloat(field) != 0.f;
      sink += GetBool(field);
      sink += GetString(field).size();
      sink += static_cast<int>(GetEnum<MissionType>(field));
      sink += static_cast<int>(GetEnum<AchievementType>(field));
      sink += GetList<int32_t>(field).size();
      sink += GetList<float>(field).size();
      sink += GetList<RewardType>(field).size();
      sink += GetList<std::string>(field).size();
      sink += GetList<int64_t>(cell, ',').size();
      sink += GetList<bool>(cell, ' ').size();
      sink += ParseValue<double>(cell).has_value();
    }
    sink += GetInt("NoSuchField");
  }
  size_t sink = 0;
};

template <class TRef>
void LoadAs(const TableInfo& rows) {
  RefTable<int32_t, TRef> table;
  D2TableMgr::LoadByTable(table, rows);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int fieldLine = 2, contentLine = 3;
  if (text.size() >= 3 && text[0] == '#' && text[1] >= '0' && text[1] <= '9' && text[2] >= '0' && text[2] <= '9') {
    fieldLine = text[1] - '0';
    contentLine = text[2] - '0';
    text.remove_prefix(3);
  }
  TableInfo rows = D2TableMgr::LoadTableByText("fuzz", text, fieldLine, contentLine);

  // One reader per input keeps executions fast; the first byte picks it, so mutations reach all.
  switch (size ? data[0] % 14 : 0) {
    case 0: LoadAs<RefAchievement>(rows); break;
    case 1: LoadAs<RefCEO>(rows); break;
    case 2: LoadAs<RefCEOSkill>(rows); break;
    case 3: LoadAs<RefMission>(rows); break;
    case 4: LoadAs<RefProduct>(rows); break;
    case 5: LoadAs<RefSpin>(rows); break;
    case 6: LoadAs<RefTipGift>(rows); break;
    case 7: LoadAs<RefTipGuide>(rows); break;
    case 8: LoadAs<RefTipNews>(rows); break;
    case 9: LoadAs<RefUnits>(rows); break;
    case 10: LoadAs<RefUpgrade>(rows); break;
    case 11: LoadAs<RefEverything>(rows); break;
    case 12: {
      // Text keys and enumeration keys take other conversion paths.
      RefTable<std::string, RefTipNews> byText;
      D2TableMgr::LoadByTable(byText, rows);
      break;
    }
    default: {
      RefTable<TipGiftType, RefTipGift> byKind;
      D2TableMgr::LoadByTable(byKind, rows);
      break;
    }
  }

  // The raw cell parses on the whole input as one cell.
  (void)RefBase::ParseValue<float>(text);
  (void)RefBase::ParseValue<int32_t>(text);
  (void)RefBase::ParseValue<int64_t>(text);
  (void)RefBase::ParseValue<bool>(text);
  (void)RefBase::ParseValue<ProfitType>(text);
  (void)RefBase::GetList<CEOSkillType>(text, ';');
  return 0;
}
