#pragma once
// The store the game runs on while its file cannot be used (full disk, read-only file or folder, an
// I/O error): the values live in memory, starting from what the file held when it could still be
// read, and the file is tried again after 1, 2, 4 ... (at most 30) minutes of play. Once it opens,
// and still holds exactly what the session started from, the session's values are written to it
// in one transaction and every later change goes straight through to it again. A file that changed
// meanwhile, or could not be read at the start, is never overwritten.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"

namespace eng {

class SqlitePrefs;

class RetryingPrefs : public PrefsStore {
 public:
  static constexpr double kFirstRetry = 60.0;
  static constexpr double kLongestRetry = 1800.0;

  // `snapshot`: the file's values as read at the start (empty: no file), nullopt when unreadable.
  RetryingPrefs(std::string path, std::optional<std::vector<PrefEntry>> snapshot);
  ~RetryingPrefs() override;

  int32_t GetInt(std::string_view key, int32_t def) override { return Active().GetInt(key, def); }
  float GetFloat(std::string_view key, float def) override { return Active().GetFloat(key, def); }
  std::string GetString(std::string_view key, const std::string& def) override { return Active().GetString(key, def); }
  void SetInt(std::string_view key, int32_t value) override { Active().SetInt(key, value); }
  void SetFloat(std::string_view key, float value) override { Active().SetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) override { Active().SetString(key, value); }
  bool HasKey(std::string_view key) override { return Active().HasKey(key); }
  std::optional<PrefType> TypeOf(std::string_view key) override { return Active().TypeOf(key); }
  void DeleteKey(std::string_view key) override { Active().DeleteKey(key); }
  void DeleteAll() override { Active().DeleteAll(); }
  std::vector<std::string> Keys() override { return Active().Keys(); }
  bool ReplaceAll(const std::vector<PrefEntry>& entries, std::string* error) override {
    return Active().ReplaceAll(entries, error);
  }

  // Seconds of play: tries the file again when its time has come.
  void Tick(double playSeconds);
  // One attempt now; true once the file is in use (write-through) again.
  bool Retry();
  // The file store once it is in use again, else nullptr.
  SqlitePrefs* file() const { return file_.get(); }
  // Whether progress is currently kept in memory only.
  bool memoryOnly() const { return !file_; }
  // False once the file was found changed (or was unreadable at the start): it is then left alone.
  bool retrying() const { return retrying_; }
  const std::string& path() const { return path_; }

 private:
  PrefsStore& Active();
  std::string path_;
  std::optional<std::vector<PrefEntry>> snapshot_;
  MemoryPrefs memory_;
  std::unique_ptr<SqlitePrefs> file_;
  bool retrying_ = true;
  double wait_ = kFirstRetry;
  double sinceTry_ = 0.0;
};

}  // namespace eng
