/*
 * Keeps typed values in a hash table and holds the one store behind the Prefs facade. Reads and
 * writes go through Find, which remembers the entry it last found; code that removes entries must
 * drop that memory first, or it would point at a freed value. Entries is written against the
 * PrefsStore interface alone and lists a store in the form ReplaceAll takes back.
 */
#include "engine/prefs/MemoryPrefs.h"

#include <algorithm>

namespace eng {

namespace {
// A static inside a function is built on first use, so Prefs also works from other static
// initialisers.
std::shared_ptr<PrefsStore>& Slot() {
  static std::shared_ptr<PrefsStore> store = std::make_shared<MemoryPrefs>();
  return store;
}
}  // namespace

PrefsStore& Prefs::Store() { return *Slot(); }
void Prefs::SetStore(std::shared_ptr<PrefsStore> store) {
  // Null installs a fresh empty store, so Slot never holds null. References from Store() end with
  // the old store unless someone else shares it.
  Slot() = store ? std::move(store) : std::make_shared<MemoryPrefs>();
}

MemoryPrefs::Value* MemoryPrefs::Find(std::string_view key) {
  // A miss is not remembered, so a key added after one is found by the next look-up.
  if (last_.value && last_.key == key) return last_.value;
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  last_.key.assign(key);
  last_.value = &it->second;
  return last_.value;
}

int32_t MemoryPrefs::GetInt(std::string_view key, int32_t def) {
  Value* found = Find(key);
  if (!found) return def;
  if (auto* v = std::get_if<int32_t>(found)) return *v;
  return def;
}

float MemoryPrefs::GetFloat(std::string_view key, float def) {
  Value* found = Find(key);
  if (!found) return def;
  if (auto* v = std::get_if<float>(found)) return *v;
  return def;
}

std::string MemoryPrefs::GetString(std::string_view key, const std::string& def) {
  Value* found = Find(key);
  if (!found) return def;
  if (auto* v = std::get_if<std::string>(found)) return *v;
  return def;
}

// A key already there keeps its stored text and reuses its room: a write of a known key allocates nothing.
void MemoryPrefs::SetInt(std::string_view key, int32_t value) {
  if (Value* found = Find(key))
    *found = value;
  else
    values_.emplace(std::string(key), value);
}
void MemoryPrefs::SetFloat(std::string_view key, float value) {
  if (Value* found = Find(key))
    *found = value;
  else
    values_.emplace(std::string(key), value);
}
void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
  Value* found = Find(key);
  if (!found) {
    values_.emplace(std::string(key), std::string(value));
  } else if (auto* text = std::get_if<std::string>(found)) {
    text->assign(value);
  } else {
    *found = std::string(value);
  }
}

bool MemoryPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

std::optional<PrefType> MemoryPrefs::TypeOf(std::string_view key) {
  Value* found = Find(key);
  if (!found) return std::nullopt;
  // The numbers follow the order of the types in Value; reordering the variant means changing them
  // here.
  switch (found->index()) {
    case 0: return PrefType::Int;
    case 1: return PrefType::Float;
    default: return PrefType::String;
  }
}

void MemoryPrefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  // Compared by address, so deleting another key leaves the remembered entry usable.
  if (last_.value == &it->second) Forget();
  values_.erase(it);
}

void MemoryPrefs::DeleteAll() {
  Forget();
  values_.clear();
}

std::vector<std::string> MemoryPrefs::Keys() {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (auto& [k, v] : values_) out.push_back(k);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace eng

namespace eng {

// Builds the new table aside and swaps it in at the end. When a key occurs twice the later entry
// wins. This store cannot refuse, so `error` is left untouched and may be null.
bool MemoryPrefs::ReplaceAll(const std::vector<PrefEntry>& entries, std::string* /*error*/) {
  decltype(values_) next;
  for (const PrefEntry& e : entries) {
    switch (e.type) {
      case PrefType::Int: next.insert_or_assign(e.key, e.i); break;
      case PrefType::Float: next.insert_or_assign(e.key, e.f); break;
      case PrefType::String: next.insert_or_assign(e.key, e.s); break;
    }
  }
  Forget();
  values_ = std::move(next);
  return true;
}

std::vector<PrefEntry> PrefsStore::Entries() {
  std::vector<PrefEntry> out;
  for (const std::string& key : Keys()) {
    std::optional<PrefType> type = TypeOf(key);
    if (!type) continue;
    PrefEntry e;
    e.key = key;
    e.type = *type;
    switch (*type) {
      case PrefType::Int: e.i = GetInt(key, 0); break;
      case PrefType::Float: e.f = GetFloat(key, 0.f); break;
      case PrefType::String: e.s = GetString(key, ""); break;
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace eng
