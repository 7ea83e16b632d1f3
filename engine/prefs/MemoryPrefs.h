#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/prefs/Prefs.h"

namespace eng {

// In-memory store with the same type rules as the persistent one (tests, and a fallback).
class MemoryPrefs : public PrefsStore {
 public:
  int32_t GetInt(std::string_view key, int32_t def) override;
  float GetFloat(std::string_view key, float def) override;
  std::string GetString(std::string_view key, const std::string& def) override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  std::optional<PrefType> TypeOf(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() override;
  bool ReplaceAll(const std::vector<PrefEntry>& entries, std::string* error) override;

 private:
  using Value = std::variant<int32_t, float, std::string>;
  // Hashed: the game reads and writes a few keys on every payout. Keys() sorts.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  // The entry last found (entries stay where they are until erased): a value is mostly read and
  // then written back under the same key, which then needs no second look-up.
  Value* Find(std::string_view key);
  void Forget() { last_.value = nullptr; }
  struct LastFound {
    std::string key;
    Value* value = nullptr;
    LastFound() = default;
    // A copy of the store finds its own entries.
    LastFound(const LastFound&) {}
    LastFound& operator=(const LastFound&) {
      value = nullptr;
      return *this;
    }
  } last_;
};

}  // namespace eng
