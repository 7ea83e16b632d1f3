#pragma once
// The persistent preference store: one SQLite file in the save folder. Every set is one autocommit
// statement (WAL journal, synchronous=NORMAL), so a change is on disk the moment the call returns
// and survives the process being killed at any point. Reads come from an in-memory copy loaded at
// open, which is only updated once the matching write has succeeded: what the game reads is what a
// restart would read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// File name of the store inside the save folder.
inline constexpr const char* kPrefsFileName = "prefs.sqlite";

class SqlitePrefs : public PrefsStore {
 public:
  // Opens or creates the store at `path`. A file that cannot be opened, is not a database or fails
  // the integrity check is moved aside (with its -wal/-shm) as "<path>.corrupt-YYYYMMDD-HHMMSS" and
  // a fresh store is made in its place. Returns nullptr, with an error logged, when no usable file
  // can be had (folder missing or not writable, file locked by another process, move refused).
  // A store moved aside is replaced by the newest good backup when there is one (see
  // OpenFromBackup); the outcome is in LastRestoreReport() (Backup.h).
  static std::unique_ptr<SqlitePrefs> Open(const std::string& path);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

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
  // One transaction (SqlitePrefsReplace.cpp); the in-memory copy follows only once it committed.
  bool ReplaceAll(const std::vector<PrefEntry>& entries, std::string* error) override;

  const std::string& path() const { return path_; }
  // Writes refused by the file since it was opened (disk full, read-only, locked, I/O error).
  int64_t failedWrites() const { return failedWrites_; }

 private:
  friend class SaveBackups;  // takes its copies through this connection
  SqlitePrefs(std::string path, sqlite3* db);
  // After the unusable store at `path` went to `aside`: restores the newest good backup in its place
  // and opens it (Backup.cpp). nullptr when there is no good backup.
  static std::unique_ptr<SqlitePrefs> OpenFromBackup(const std::string& path, const std::string& aside,
                                                     const std::string& why,
                                                     const std::function<std::unique_ptr<SqlitePrefs>()>& open);
  bool Prepare(std::string* error);
  bool Load(std::string* error);
  // Steps a write statement (when its binding succeeded) and reports whether it reached the disk.
  bool Write(sqlite3_stmt* stmt, int bindResult, std::string_view what, std::string_view key);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setFloat_ = nullptr;
  sqlite3_stmt* setString_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  MemoryPrefs view_;
  int64_t failedWrites_ = 0;
  int64_t failingRun_ = 0;  // consecutive failed writes; only the first of a run is logged
};

// The store the game starts with: `saveDir`/prefs.sqlite (the folder is created when missing).
// When no file can be used it logs an error and returns an in-memory store, so the game still runs
// (without saving) instead of stopping.
std::shared_ptr<PrefsStore> OpenPrefsStore(const std::string& saveDir);

}  // namespace eng
