/*
 * Turns a tab-separated text into a TableInfo of rows, each a map from column name to cell text.
 * LoadTable unwraps the resource and LoadTableByText does the parsing; the template LoadByTable
 * then makes typed records from the result. The column names must be read before the first content
 * line, since every row is built from them.
 */
#include "refdata/D2TableMgr.h"

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"

namespace {

// Entries between newlines, empty ones dropped (so they do not count as lines).
std::vector<std::string_view> NonEmptyLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t at = text.find('\n', start);
    size_t end = at == std::string_view::npos ? text.size() : at;
    if (end > start) lines.push_back(text.substr(start, end - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return lines;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

TableInfo D2TableMgr::LoadTable(const eng::TextAsset* tableText, int fieldLine, int contentLine) {
  if (!tableText) return TableInfo();
  std::string_view text = tableText->text;
  // A byte-order mark belongs to the file encoding, not to the first line.
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  return LoadTableByText(tableText->name, text, fieldLine, contentLine);
}

TableInfo D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                      int contentLine) {
  TableInfo result;
  std::vector<std::string> fieldNames;
  bool haveFields = false;
  const std::string name(tableName);

  std::vector<std::string_view> lines = NonEmptyLines(tableText);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    std::string_view entry = lines[i];
    // A line of white space alone is skipped but still takes a number, unlike a completely empty
    // one.
    if (refparse::Trim(entry).empty()) continue;

    if (n == fieldLine) {
      std::vector<std::string_view> cells = refparse::Split(entry, '\t');
      if (cells.empty()) {
        LogError("ParseTable fieldCnt <= 0, name:" + name);
        return result;
      }
      fieldNames.clear();
      for (std::string_view cell : cells) fieldNames.emplace_back(refparse::Trim(cell));
      haveFields = true;
      continue;
    }
    if (n < contentLine) continue;

    // Reached when the field line was blank or does not come before the content; without names no
    // row can be built.
    if (!haveFields) {
      LogError("ParseTable fieldCnt null(fieldLine: " + std::to_string(fieldLine) + "), name: " + name);
      return result;
    }
    std::vector<std::string_view> cells = refparse::Split(entry, '\t');
    // A lone cell is accepted only in a one-column table. The test also guarantees that cells[0]
    // exists below.
    if (cells.size() <= 1 && cells.size() < fieldNames.size()) {
      LogError("这是一个空行,表:" + name + " , 行:" + std::to_string(n));
      continue;
    }
    TableRow row;
    for (size_t f = 0; f < fieldNames.size(); ++f) {
      // Short rows are padded with empty text, so a reader finds the column and does not report it
      // missing. Cells beyond the last field name are ignored.
      std::string value = f < cells.size() ? std::string(refparse::Trim(cells[f])) : std::string();
      row.insert_or_assign(fieldNames[f], std::move(value));  // a repeated field name keeps the later column
    }
    std::string key(cells[0]);
    // The first row with a key wins; later ones are logged and dropped.
    if (result.Contains(key)) {
      LogError("An item with the same key has already been added. Key: " + key + " " + name + " : 键:" + key +
               " , 行:" + std::to_string(n));
      continue;
    }
    result.TryAdd(std::move(key), std::move(row));
  }
  return result;
}

// "RefUpgrade" becomes "upgrade". The first three characters are cut unchecked, and a name of
// three or fewer gives an empty string.
std::string D2TableMgr::TableNameOf(const std::type_info& refType) {
  std::string typeName = RefTypeNameOf(refType);
  return refparse::ToLowerAscii(typeName.size() > 3 ? std::string_view(typeName).substr(3) : std::string_view());
}

void D2TableMgr::LogInfo(const std::string& line) { eng::Log::Info(line); }
void D2TableMgr::LogError(const std::string& line) { eng::Log::Error(line); }
