#pragma once
// The persistent preference store: one SQLite file in the save folder, held locked by the one game
// process that uses it. Every set is one autocommit statement (WAL journal, synchronous=NORMAL), so a change is on disk
// the moment the call returns and survives the process being killed at any point. Reads come from an in-memory copy
// loaded at open. A change the file refuses (disk full, I/O error) is still kept in that copy and remembered as
// unwritten: the next write that succeeds brings the file up to date with every unwritten change in one transaction
// (and closing the store tries once more), so a disk that fills during play and frees again loses nothing and never
// leaves the file holding half of a session.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// File name of the store inside the save folder.
inline constexpr const char* kPrefsFileName = "prefs.sqlite";

class SqlitePrefs : public PrefsStore {
 public:
  // Stamped in the file header of every store (PRAGMA application_id, "FGRD"), with the layout
  // version in user_version. A store without a stamp (made before it) is adopted and stamped.
  static constexpr int64_t kApplicationId = 0x46475244;
  static constexpr int64_t kSchemaVersion = 1;

  enum class OpenOutcome {
    Opened,       // a store is returned
    InUse,        // another process holds the file: one game per save folder
    Unavailable,  // the file cannot be used now (full disk, read-only, I/O error); left untouched
  };
  // Opens or creates the store at `path` and holds it locked until the store closes. Only a file
  // that is not a database, fails the integrity check or carries another program's application id
  // is moved aside (with its -wal/-shm) as "<path>.corrupt-YYYYMMDD-HHMMSS"; then the newest good
  // backup is restored in its place (OpenFromBackup; outcome in LastRestoreReport(), Backup.h), else
  // a fresh store is made. Any other failure leaves the file untouched and returns nullptr, with an
  // error logged and the reason in *outcome.
  static std::unique_ptr<SqlitePrefs> Open(const std::string& path, OpenOutcome* outcome = nullptr);
  // The values in the file at `path`, read without writing or locking anything: empty when there is
  // no file, nullopt when it cannot be read or is damaged.
  static std::optional<std::vector<PrefEntry>> ReadOnlySnapshot(const std::string& path);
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
  // Whether the file is behind what the game has stored: the latest write was refused, or changes
  // refused earlier are still waiting to be written.
  bool writesFailing() const { return failingRun_ > 0 || unwrittenAll_ || !unwritten_.empty(); }
  // Writes that reached the file since it was opened (the browser build copies the folder after them).
  int64_t writes() const { return writes_; }

 private:
  friend class SaveBackups;  // takes its copies through this connection
  SqlitePrefs(std::string path, sqlite3* db);
  // After the unusable store at `path` went to `aside`: restores the newest good backup in its place
  // and opens it (Backup.cpp). nullptr when there is no good backup.
  // Moves the unusable file aside, then restores a backup or starts an empty store there.
  static std::unique_ptr<SqlitePrefs> RetireAndStartAgain(
      const std::string& path, const std::string& error, OpenOutcome* outcome,
      const std::function<std::unique_ptr<SqlitePrefs>(std::string*)>& attempt);
  static std::unique_ptr<SqlitePrefs> OpenFromBackup(const std::string& path, const std::string& aside,
                                                     const std::string& why,
                                                     const std::function<std::unique_ptr<SqlitePrefs>()>& open);
  bool Prepare(std::string* error);
  bool Load(std::string* error);
  // Steps a write statement (when its binding succeeded) and reports whether it reached the disk.
  bool Write(sqlite3_stmt* stmt, int bindResult, std::string_view what, std::string_view key);
  // After a change to `key` was attempted: remembers it as unwritten when refused, else writes the
  // changes refused earlier (SqlitePrefsReplace.cpp).
  void Settle(std::string_view key, bool written);
  bool WriteUnwritten(std::string* error);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setFloat_ = nullptr;
  sqlite3_stmt* setString_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  MemoryPrefs view_;
  int64_t failedWrites_ = 0;
  int64_t writes_ = 0;
  int64_t failingRun_ = 0;  // consecutive failed writes; only the first of a run is logged
  std::set<std::string, std::less<>> unwritten_;  // keys whose latest change the file refused
  bool unwrittenAll_ = false;                     // a refused DeleteAll: the whole file is behind
};

struct StoreOpening {
  bool inUse = false;       // another process holds the store: nullptr is returned, the game must not run
  bool memoryOnly = false;  // the file cannot be used now: a RetryingPrefs is returned
};
// The store the game starts with: `saveDir`/prefs.sqlite (the folder is created when missing).
// When the file cannot be used now, a RetryingPrefs (values in memory, the file tried again during
// play), so the game still runs; nullptr when another process holds the store.
std::shared_ptr<PrefsStore> OpenPrefsStore(const std::string& saveDir, StoreOpening* opening = nullptr);

}  // namespace eng
