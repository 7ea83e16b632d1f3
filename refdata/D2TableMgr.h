#pragma once
// Tab-separated table texts: line 1 a free comment, the field line naming the columns, then one
// record per line keyed by its first cell. Parsing never stops the game: every problem is an
// error line and the table is returned as far as it could be read.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "refdata/RefBase.h"
#include "refdata/RefParse.h"
#include "refdata/RefTable.h"
#include "refdata/TableInfo.h"

namespace eng {
struct TextAsset;
}

class D2TableMgr {
 public:
  // The rows of a text resource; an empty table when it is missing (nullptr).
  static TableInfo LoadTable(const eng::TextAsset* tableText, int fieldLine, int contentLine);
  static TableInfo LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                   int contentLine);

  // The file name of a record type: its name without the "Ref" prefix, in lower case.
  static std::string TableNameOf(const std::type_info& refType);

  // Turns every parsed row into a record of TRef stored in `_table`; rows that fail are logged and
  // left out. Line numbers count records from 3, the first content line of the shipped tables.
  template <class TKey, class TRef>
  static bool LoadByTable(RefTable<TKey, TRef>& _table, const TableInfo& tableInfo) {
    const std::string name = TableNameOf(typeid(TRef));
    int line = 3;
    for (const auto& entry : tableInfo) {
      try {
        LoadGenericLineBySelf(_table, entry.second, line);
      } catch (const std::exception& e) {
        LogError(e.what());
        LogError(name + "表第" + std::to_string(line) + "行解析错误 字段填写错误或是枚举不存在或是存在空行");
      }
      ++line;
    }
    LogInfo("LoadTable:<" + name + "> end !!! cnt:" + std::to_string(_table.size()));
    return true;
  }

  // One row into one record; a later row with the same key replaces the earlier record.
  template <class TKey, class TRef>
  static void LoadGenericLineBySelf(RefTable<TKey, TRef>& _table, const TableRow& row, int line) {
    auto record = std::make_unique<TRef>();
    auto cell = row.find(record->GetFirstKeyName());
    const std::string* keyText = cell == row.end() ? nullptr : &cell->second;
    TKey key = ConvertKey<TKey>(keyText);
    // The row slot points into `row`: forget it whatever happens while the fields are read.
    struct RowGuard {
      ~RowGuard() { RefBase::ClearData(); }
    } guard;
    record->LoadByLine(row, line);
    _table.Set(key, std::move(record));
  }

 private:
  template <class TKey>
  static TKey ConvertKey(const std::string* text) {
    if constexpr (std::is_same_v<TKey, std::string>) {
      if (!text) throw std::invalid_argument("Value cannot be null. (Parameter 'key')");
      return *text;
    } else if constexpr (NamedEnum<TKey>) {
      if (!text) throw std::invalid_argument("Value cannot be null. (Parameter 'value')");
      if (auto value = TryParseEnum<TKey>(*text)) return *value;
      throw std::invalid_argument("Requested value '" + *text + "' was not found.");
    } else if constexpr (std::is_same_v<TKey, int32_t>) {
      int32_t value = 0;
      if (!text || !refparse::TryParseInt32(*text, value)) return 0;
      return value;
    } else {
      return TKey{};
    }
  }

  static void LogInfo(const std::string& line);
  static void LogError(const std::string& line);
};
