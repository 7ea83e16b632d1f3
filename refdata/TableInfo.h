#pragma once
// A parsed table: rows in file order, each found by its key (the first cell of its line as
// written), each row a map from field name to trimmed cell text.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

using TableRow = std::map<std::string, std::string, std::less<>>;

class TableInfo {
 public:
  using Entry = std::pair<std::string, TableRow>;

  // Adds a row under a new key; false (and nothing changed) when the key is already taken.
  bool TryAdd(std::string key, TableRow row) {
    if (index_.count(key)) return false;
    index_.emplace(key, rows_.size());
    rows_.emplace_back(std::move(key), std::move(row));
    return true;
  }
  const TableRow* Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &rows_[it->second].second;
  }
  bool Contains(const std::string& key) const { return index_.count(key) != 0; }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return rows_.begin(); }
  std::vector<Entry>::const_iterator end() const { return rows_.end(); }

 private:
  std::vector<Entry> rows_;
  std::unordered_map<std::string, size_t> index_;
};
