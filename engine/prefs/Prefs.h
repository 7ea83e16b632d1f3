#pragma once
// The platform preference store: ints, 32-bit floats and strings under string keys. A key holds one
// type; reading it as another type gives the caller's default. Every set is written through at once.
// `Prefs` is the static facade the game uses; the store behind it is injectable (in-memory for tests,
// SQLite for the game).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class PrefType { Int = 1, Float = 2, String = 3 };

// One stored key with its value, as a whole store is exported or replaced.
struct PrefEntry {
  std::string key;
  PrefType type = PrefType::String;
  int32_t i = 0;
  float f = 0.f;
  std::string s;
};

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual int32_t GetInt(std::string_view key, int32_t def) = 0;
  virtual float GetFloat(std::string_view key, float def) = 0;
  virtual std::string GetString(std::string_view key, const std::string& def) = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual std::optional<PrefType> TypeOf(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  virtual std::vector<std::string> Keys() = 0;
  // Makes the store hold exactly `entries`, all or nothing: on failure (reason in *error) the store
  // is as it was.
  virtual bool ReplaceAll(const std::vector<PrefEntry>& entries, std::string* error) = 0;
  // Every key with its value, in key order.
  std::vector<PrefEntry> Entries();
};

class MemoryPrefs;

class Prefs {
 public:
  // The current store (an in-memory one until another is installed).
  static PrefsStore& Store();
  static void SetStore(std::shared_ptr<PrefsStore> store);

  static int32_t GetInt(std::string_view key, int32_t def = 0) { return Store().GetInt(key, def); }
  static float GetFloat(std::string_view key, float def = 0.f) { return Store().GetFloat(key, def); }
  static std::string GetString(std::string_view key, const std::string& def = std::string()) {
    return Store().GetString(key, def);
  }
  static void SetInt(std::string_view key, int32_t v) { Store().SetInt(key, v); }
  static void SetFloat(std::string_view key, float v) { Store().SetFloat(key, v); }
  static void SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
};

}  // namespace eng
