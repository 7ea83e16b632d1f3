#pragma once
// Backups of the preference store in the save folder's backups/: consistent copies taken through
// the store's own connection (VACUUM INTO, so a live WAL journal is never copied raw), each
// integrity-checked before it is kept, rotated to the newest 8 plus the newest of each of the last
// 7 UTC days. Names carry the UTC time they were taken: backups/prefs-YYYYMMDD-HHMMSS.sqlite.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class SqlitePrefs;

struct BackupInfo {
  std::string path;
  int64_t takenAt = 0;  // UTC seconds, from the name
};

class SaveBackups {
 public:
  static constexpr int kKeepNewest = 8;
  static constexpr int kKeepDays = 7;
  static constexpr const char* kFolderName = "backups";

  explicit SaveBackups(std::string folder) : folder_(std::move(folder)) {}
  // The backups folder that belongs to the store file at `storePath`.
  static SaveBackups ForStore(const std::string& storePath);
  const std::string& folder() const { return folder_; }

  // Takes a backup of the open store now (UTC time from eng::Clock), checks it, keeps it and
  // rotates. Returns nullopt with the reason in *error when no good copy could be made; nothing
  // half-written is left behind.
  std::optional<BackupInfo> Take(SqlitePrefs& store, std::string* error);
  // Every backup in the folder, newest first (files of other names are not ours and are ignored).
  std::vector<BackupInfo> List() const;
  // Deletes the backups the policy no longer keeps, judged at UTC time `now`.
  void Rotate(int64_t now) const;
  // Which of `backups` (newest first) the policy keeps at `now`.
  static std::vector<bool> Kept(const std::vector<BackupInfo>& backups, int64_t now);

  // Copies the newest backup that passes the checks to `storePath`, which must not exist. Backups
  // that fail are skipped (and logged). Returns the one restored, or nullopt when none is good.
  std::optional<BackupInfo> RestoreNewest(const std::string& storePath) const;

  // Whether the file at `path` is a sound store: opens read-only, passes integrity_check and holds
  // a readable prefs table. The reason goes to *error when it is not.
  static bool Check(const std::string& path, std::string* error);

  // "2026-12-25 10:30:00 UTC"
  static std::string DescribeTime(int64_t utcSeconds);

 private:
  std::string folder_;
};

// Takes a backup at start and then every `interval` seconds of play (the seconds it is ticked
// with, so a paused or closed game takes none).
class BackupSchedule {
 public:
  static constexpr double kInterval = 600.0;
  BackupSchedule(SqlitePrefs& store, double interval = kInterval);
  // For a store whose file may come and go: `file` gives the file store of `storePath`, or nullptr
  // while the game runs from memory. A backup owed meanwhile is taken once the file is back.
  BackupSchedule(std::function<SqlitePrefs*()> file, const std::string& storePath, double interval = kInterval);
  // The start backup.
  void Start();
  void Tick(double playSeconds);
  // Takes one now (e.g. before an import replaces the store); restarts the interval.
  std::optional<BackupInfo> TakeNow(std::string* error);
  const SaveBackups& backups() const { return backups_; }

 private:
  std::function<SqlitePrefs*()> file_;
  SaveBackups backups_;
  double interval_;
  double sinceLast_ = 0.0;
  bool owed_ = false;  // due while there was no file to copy
};

// What the last opening of a store had to restore (empty when it opened normally).
struct RestoreReport {
  std::string storePath;
  std::string movedAsideTo;         // where the unusable file went
  std::optional<BackupInfo> backup;  // the backup restored; empty: started with an empty store
};
std::optional<RestoreReport> LastRestoreReport();
void SetLastRestoreReport(std::optional<RestoreReport> report);

}  // namespace eng
