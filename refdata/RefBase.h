#pragma once
// The base of every table record: typed reads of the row being loaded, with fixed defaults and
// error lines that name the table type, the line and the column, so that a broken table shows up
// as zeros and empty texts plus a log line instead of stopping the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "refdata/RefEnums.h"
#include "refdata/RefTable.h"
#include "refdata/TableInfo.h"

// Simple name of a record type, as the messages print it ("RefUpgrade").
std::string RefTypeNameOf(const std::type_info& type);

class RefBase {
 public:
  RefBase() = default;
  RefBase(const RefBase&) = default;
  RefBase(RefBase&&) = default;
  RefBase& operator=(const RefBase&) = default;
  RefBase& operator=(RefBase&&) = default;
  virtual ~RefBase() = default;

  // The row being loaded. Records load one at a time on the main thread, so one slot serves all;
  // it points into the caller's parsed table and is valid only until ClearData.
  static inline const TableRow* lineValue = nullptr;

  int32_t line = 0;

  virtual std::string GetFirstKeyName() const { return "refbase"; }
  // Makes `_value` the current row and remembers the line; record types then read their fields.
  virtual void LoadByLine(const TableRow& _value, int _line);
  static void ClearData() { lineValue = nullptr; }

  int32_t GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  // A column a table may leave out (the texts of a second language): empty, without an error.
  std::string GetOptionalString(std::string_view key) const;

  template <NamedEnum E>
  E GetEnum(std::string_view key) const {
    const std::string* cell = FindCell(key);
    if (!cell) {
      LogCellError(key, "");
      LogEnumError("", EnumInfo<E>::name, "");
      return E{};
    }
    if (cell->empty()) return E{};
    if (auto value = TryParseEnum<E>(*cell)) return *value;
    LogEnumError(key, EnumInfo<E>::name, *cell);
    return E{};
  }

  // The cell split at ";", every part read with ParseValue; parts that do not convert are logged
  // and left out.
  template <class T>
  std::vector<T> GetList(std::string_view key) const {
    std::vector<T> out;
    const std::string* cell = FindCell(key);
    if (!cell) {
      LogCellError(key, "");
      return out;
    }
    if (cell->empty()) return out;
    for (std::string_view part : SplitText(*cell, ';')) {
      if (auto value = ParseValue<T>(part))
        out.push_back(std::move(*value));
      else
        LogCellError(key, part);
    }
    return out;
  }

  // `orgi` split at `separator`, every part read with ParseValue.
  template <class T>
  static std::vector<T> GetList(std::string_view orgi, char separator) {
    std::vector<T> out;
    if (orgi.empty()) {
      LogError("原字符串" + std::string(orgi) + "：为空");
      return out;
    }
    for (std::string_view part : SplitText(orgi, separator)) {
      if (auto value = ParseValue<T>(part))
        out.push_back(std::move(*value));
      else
        LogError("字符串转换失败,原字符串为" + std::string(part));
    }
    return out;
  }

  // The trimmed text as an enumeration (ignoring case), text, 32-bit float, 32-bit int, boolean or
  // 64-bit integer; empty text gives "" or zero; a failure logs and gives no value, and so does
  // any other type.
  template <class T>
  static std::optional<T> ParseValue(std::string_view _value) {
    std::string_view text = TrimText(_value);
    if constexpr (std::is_same_v<T, std::string>) {
      return std::string(text);
    } else if constexpr (NamedEnum<T> || std::is_same_v<T, float> || std::is_same_v<T, int32_t> ||
                         std::is_same_v<T, bool> || std::is_same_v<T, int64_t>) {
      if (text.empty()) return T{};
      if constexpr (NamedEnum<T>) {
        if (auto value = TryParseEnum<T>(text)) return *value;
        LogParseFailure(EnumInfo<T>::name, text, "Requested value '" + std::string(text) + "' was not found.");
        return std::nullopt;
      } else {
        T value{};
        if (ParseScalar(text, value)) return value;
        LogParseFailure(ScalarTypeName(value), text, ScalarFailure(value, text));
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }

  // The type's full name, as the cell error line prints it.
  std::string FullTypeName() const { return RefTypeNameOf(typeid(*this)); }

 protected:
  // The cell of the current row, or nullptr when the row has no such field (or no row is loading).
  static const std::string* FindCell(std::string_view key);
  void LogCellError(std::string_view key, std::string_view text) const;
  static void LogEnumError(std::string_view field, std::string_view typeName, std::string_view text);
  static void LogError(const std::string& line);

 private:
  static std::vector<std::string_view> SplitText(std::string_view text, char separator);
  static std::string_view TrimText(std::string_view text);
  static void LogParseFailure(std::string_view typeName, std::string_view text, const std::string& failure);
  static bool ParseScalar(std::string_view text, float& out);
  static bool ParseScalar(std::string_view text, int32_t& out);
  static bool ParseScalar(std::string_view text, bool& out);
  static bool ParseScalar(std::string_view text, int64_t& out);
  static const char* ScalarTypeName(float) { return "Single"; }
  static const char* ScalarTypeName(int32_t) { return "Int32"; }
  static const char* ScalarTypeName(bool) { return "Boolean"; }
  static const char* ScalarTypeName(int64_t) { return "Int64"; }
  // The failure text of a parse, worded like the platform's own exceptions.
  static std::string ScalarFailure(float, std::string_view text);
  static std::string ScalarFailure(int32_t, std::string_view text);
  static std::string ScalarFailure(bool, std::string_view text);
  static std::string ScalarFailure(int64_t, std::string_view text);
};

// Storage and look-up shared by the record types: one map per type, keyed by the row's integer key.
template <class TRef>
class RefRecord : public RefBase {
 public:
  static inline RefTable<int32_t, TRef> cacheMap;

  // The record stored under `key`; nullptr after the error line when there is none.
  static TRef* GetRef(int key) {
    if (TRef* found = cacheMap.Find(key)) return found;
    LogMissingKey(typeid(TRef), key);
    return nullptr;
  }

 private:
  static void LogMissingKey(const std::type_info& type, int key) {
    LogError("error " + RefTypeNameOf(type) + " key:" + std::to_string(key));
  }
};
