#pragma once
// The records of one table type by key, in the order they were first stored (table order), as
// the consumers walk them. Storing under a key that is already present overwrites that record in
// place, so pointers handed out earlier stay valid and see the newest row.
#include <map>
#include <memory>
#include <utility>
#include <vector>

template <class TKey, class TRef>
class RefTable {
 public:
  struct Entry {
    TKey key;
    std::unique_ptr<TRef> ref;
  };

  TRef* Find(const TKey& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].ref.get();
  }
  bool Contains(const TKey& key) const { return index_.count(key) != 0; }

  // Replaces the record under `key`, or appends it.
  TRef* Set(const TKey& key, std::unique_ptr<TRef> ref) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      TRef* slot = entries_[it->second].ref.get();
      *slot = std::move(*ref);
      return slot;
    }
    index_.emplace(key, entries_.size());
    entries_.push_back(Entry{key, std::move(ref)});
    return entries_.back().ref.get();
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Drops every record (tests only: the game never unloads a table).
  void clear() {
    entries_.clear();
    index_.clear();
  }

  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  // The records in table order.
  std::vector<TRef*> Values() const {
    std::vector<TRef*> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.ref.get());
    return out;
  }

 private:
  std::vector<Entry> entries_;
  std::map<TKey, size_t> index_;
};
