/*
 * Copies the open store into dated files, thins them out, and puts the newest sound one back when
 * the store file is unusable. A backup's time is read from its file name alone, so listing,
 * keeping and deleting rest on names that parse. Take writes under a .tmp name, checks, renames
 * and then rotates; RestoreNewest walks the same list from newest to oldest, and OpenFromBackup
 * opens what it put back. BackupSchedule decides when Take runs by counting play seconds, and
 * remembers a backup that came due without a file.
 */
#include "engine/prefs/Backup.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/time/Clock.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "prefs-";
constexpr const char* kSuffix = ".sqlite";

// The longer of the two formats used here gives 23 characters ("2026-12-25 10:30:00 UTC"), well
// inside buf; a longer format needs a look at its size.
std::string FormatUtc(int64_t utc, const char* format) {
  std::time_t t = static_cast<std::time_t>(utc);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

std::string NameStamp(int64_t utc) { return FormatUtc(utc, "%Y%m%d-%H%M%S"); }

// Empty text is refused, so a name with a bare dash at its end, such as
// prefs-20261225-103000-.sqlite, does not parse.
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "prefs-YYYYMMDD-HHMMSS[-N].sqlite" -> its UTC time; nullopt for any other name.
std::optional<int64_t> ParseName(const std::string& name) {
  const std::string_view prefix = kPrefix, suffix = kSuffix;
  // The length is tested first so that the subtraction below cannot wrap: 6 + 15 + 7 makes 28
  // characters the shortest name.
  if (name.size() < prefix.size() + 15 + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
    return std::nullopt;
  std::string_view body(name);
  body = body.substr(prefix.size(), body.size() - prefix.size() - suffix.size());
  if (body.size() < 15 || body[8] != '-' || !AllDigits(body.substr(0, 8)) || !AllDigits(body.substr(9, 6)))
    return std::nullopt;
  if (body.size() > 15 && (body[15] != '-' || !AllDigits(body.substr(16)))) return std::nullopt;
  // Each slice is at most four characters already proven to be digits, so stoi can neither throw
  // nor overflow.
  auto num = [&](size_t at, size_t n) { return std::stoi(std::string(body.substr(at, n))); };
  std::tm tm{};
  // tm counts years from 1900 and months from 0: 20261225 gives tm_year 126 and tm_mon 11.
  tm.tm_year = num(0, 4) - 1900;
  tm.tm_mon = num(4, 2) - 1;
  tm.tm_mday = num(6, 2);
  tm.tm_hour = num(9, 2);
  tm.tm_min = num(11, 2);
  tm.tm_sec = num(13, 2);
  // timegm reads the fields as UTC where mktime would take them as local time; this makes it the
  // inverse of NameStamp.
  return static_cast<int64_t>(timegm(&tm));
}

// Rounds down for times before 1970 too: -1 gives day -1, where plain division would give 0 and
// merge two days.
int64_t DayOf(int64_t utc) { return utc >= 0 ? utc / 86400 : (utc - 86399) / 86400; }

// Flushes a file (or a folder's entry list) to the disk; best effort.
void SyncPath(const std::string& path, bool directory) {
  int fd = ::open(path.c_str(), directory ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Does not follow links, so a link to a missing file still counts as a name in use.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

SaveBackups SaveBackups::ForStore(const std::string& storePath) {
  fs::path dir = fs::path(storePath).parent_path();
  return SaveBackups((dir / kFolderName).string());
}

std::string SaveBackups::DescribeTime(int64_t utcSeconds) { return FormatUtc(utcSeconds, "%Y-%m-%d %H:%M:%S UTC"); }

bool SaveBackups::Check(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  // A failed open can still hand out a handle, so every way out closes it; closing a null one does
  // nothing. The reason arrives as a string of its own because SQLite's message goes with the
  // handle.
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    sqlite3_close(db);
    return false;
  };
  if (rc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    verdict = t ? reinterpret_cast<const char*>(t) : "";
  } else {
    verdict = sqlite3_errmsg(db);
  }
  // Finalized before any close: sqlite3_close refuses a connection that still has a statement.
  sqlite3_finalize(st);
  if (verdict != "ok") return fail("integrity check failed: " + verdict);
  // An empty database passes the integrity check as well, so the table is queried too. The count
  // is not read: a prefs table without rows is still a good store.
  rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key IS NOT NULL AND type IN (1, 2, 3)", -1, &st,
                          nullptr);
  bool readable = rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
  std::string why = readable ? "" : std::string("no readable prefs table: ") + sqlite3_errmsg(db);
  sqlite3_finalize(st);
  if (!readable) return fail(why);
  sqlite3_close(db);
  return true;
}

std::vector<BackupInfo> SaveBackups::List() const {
  std::vector<BackupInfo> out;
  std::error_code ec;
  // A folder that does not exist sets ec, so the loop is skipped and the list is empty.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    // A copy still under its .tmp name fails the suffix test and is never offered for restoring or
    // rotation.
    if (auto t = ParseName(name)) out.push_back({it->path().string(), *t});
  }
  // Newest first; within one second the later suffix is the newer.
  std::sort(out.begin(), out.end(), [](const BackupInfo& a, const BackupInfo& b) {
    if (a.takenAt != b.takenAt) return a.takenAt > b.takenAt;
    // Length goes before text, since text alone would put -9 above -10; the name without a number
    // is the oldest of its second.
    if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
    return a.path > b.path;
  });
  return out;
}

std::vector<bool> SaveBackups::Kept(const std::vector<BackupInfo>& backups, int64_t now) {
  std::vector<bool> keep(backups.size(), false);
  for (size_t i = 0; i < backups.size() && i < static_cast<size_t>(kKeepNewest); ++i) keep[i] = true;
  // The newest of each of the last seven days (today included).
  const int64_t today = DayOf(now);
  std::set<int64_t> seen;
  for (size_t i = 0; i < backups.size(); ++i) {
    int64_t day = DayOf(backups[i].takenAt);
    // With today as day 100, days 94 to 100 qualify and 93 does not. A backup dated after today
    // gets no daily place but can still be among the newest eight.
    if (day > today || day <= today - kKeepDays) continue;
    // In newest-first order the first backup met for a day is that day's newest. Days covered by
    // the newest eight are marked here too and get no extra one.
    if (seen.insert(day).second) keep[i] = true;
  }
  return keep;
}

void SaveBackups::Rotate(int64_t now) const {
  std::vector<BackupInfo> all = List();
  std::vector<bool> keep = Kept(all, now);
  for (size_t i = 0; i < all.size(); ++i) {
    if (keep[i]) continue;
    std::error_code ec;
    fs::remove(all[i].path, ec);
    // A file already gone sets no error; one that cannot be deleted is judged again at the next
    // rotation.
    if (ec) Log::Warning(fmt::format("Cannot delete the old backup {}: {}", all[i].path, ec.message()));
  }
}

std::optional<BackupInfo> SaveBackups::Take(SqlitePrefs& store, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    *error = fmt::format("cannot create the backup folder {}: {}", folder_, ec.message());
    return std::nullopt;
  }
  // Read once, so that the name, the rotation and the returned time agree.
  const int64_t now = Clock::NowSeconds();
  const std::string base = (fs::path(folder_) / (kPrefix + NameStamp(now))).string();
  std::string path = base + kSuffix;
  // A second backup in the same second becomes -1, then -2. A leftover .tmp also blocks a name,
  // because VACUUM INTO refuses a target that already has content.
  for (int n = 1; Exists(path) || Exists(path + ".tmp"); ++n) path = fmt::format("{}-{}{}", base, n, kSuffix);
  const std::string tmp = path + ".tmp";

  sqlite3_stmt* st = nullptr;
  // SQLite refuses VACUUM inside an open transaction, so the store must have none here.
  int rc = sqlite3_prepare_v2(store.db_, "VACUUM INTO ?1", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 1, tmp.c_str(), -1, SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(store.db_);
  sqlite3_finalize(st);
  auto discard = [&](std::string reason) -> std::optional<BackupInfo> {
    fs::remove(tmp, ec);
    *error = std::move(reason);
    return std::nullopt;
  };
  if (rc != SQLITE_DONE) return discard("the copy failed: " + why);
  // Flushed and checked before the rename, so a name that List accepts is given only to a copy
  // that passed.
  SyncPath(tmp, false);
  std::string bad;
  if (!Check(tmp, &bad)) return discard("the copy is not sound (" + bad + ")");
  fs::rename(tmp, path, ec);
  // The message is built before discard runs, as the remove in there overwrites ec.
  if (ec) return discard("cannot keep the copy: " + ec.message());
  SyncPath(folder_, true);
  // Comes last: a copy that failed has returned by now and costs no older backup.
  Rotate(now);
  return BackupInfo{path, now};
}

std::optional<BackupInfo> SaveBackups::RestoreNewest(const std::string& storePath) const {
  for (const BackupInfo& b : List()) {
    std::string bad;
    if (!Check(b.path, &bad)) {
      Log::Warning(fmt::format("Backup {} is not usable ({}); trying an older one", b.path, bad));
      continue;
    }
    // A backup is a closed, non-WAL file: copying its bytes is a faithful copy. It goes in under a
    // temporary name first so that a failed copy never leaves a half store in place.
    const std::string tmp = storePath + ".restoring";
    std::error_code ec;
    // Clears what an interrupted restore left; copy_file fails when its target exists.
    fs::remove(tmp, ec);
    fs::copy_file(b.path, tmp, ec);
    if (!ec) SyncPath(tmp, false);
    if (!ec) fs::rename(tmp, storePath, ec);
    if (ec) {
      fs::remove(tmp, ec);
      Log::Error(fmt::format("Cannot restore the backup {} to {}: {}", b.path, storePath, ec.message()));
      // Older backups are tried only after a failed check; a failed copy ends the search.
      return std::nullopt;
    }
    SyncPath(fs::path(storePath).parent_path().string(), true);
    return b;
  }
  return std::nullopt;
}

// The store is held by reference and must outlive the schedule.
BackupSchedule::BackupSchedule(SqlitePrefs& store, double interval)
    : BackupSchedule([&store] { return &store; }, store.path(), interval) {}

BackupSchedule::BackupSchedule(std::function<SqlitePrefs*()> file, const std::string& storePath, double interval)
    : file_(std::move(file)), backups_(SaveBackups::ForStore(storePath)), interval_(interval) {}

std::optional<BackupInfo> BackupSchedule::TakeNow(std::string* error) {
  // Reset before the attempt, so a failed backup waits a whole interval instead of being tried on
  // every tick.
  sinceLast_ = 0.0;
  SqlitePrefs* file = file_ ? file_() : nullptr;
  if (!file) {
    owed_ = true;
    *error = "the save file is not in use just now";
    return std::nullopt;
  }
  owed_ = false;
  return backups_.Take(*file, error);
}

void BackupSchedule::Start() {
  std::string error;
  if (auto b = TakeNow(&error))
    Log::Info("Backup of the saved game: " + b->path);
  else
    Log::Warning("No backup of the saved game could be taken: " + error);
}

void BackupSchedule::Tick(double playSeconds) {
  if (playSeconds <= 0.0) return;
  sinceLast_ += playSeconds;
  // An owed backup is taken on the first tick of play after the file returns, even 20 seconds into
  // a 600 second interval.
  const bool fileBack = owed_ && file_ && file_();
  if (sinceLast_ < interval_ && !fileBack) return;
  std::string error;
  // While the file is away the owed backup waits quietly; the start already said why.
  if (!TakeNow(&error) && !owed_) Log::Warning("No backup of the saved game could be taken: " + error);
}

namespace {
std::optional<RestoreReport>& LastReport() {
  static std::optional<RestoreReport> report;
  return report;
}
}  // namespace

std::optional<RestoreReport> LastRestoreReport() { return LastReport(); }
void SetLastRestoreReport(std::optional<RestoreReport> report) { LastReport() = std::move(report); }

}  // namespace eng

namespace eng {

// Expects the unusable file to have been moved away from `path` already. A null return makes the
// caller go on with an empty store.
std::unique_ptr<SqlitePrefs> SqlitePrefs::OpenFromBackup(const std::string& path, const std::string& aside,
                                                         const std::string& why,
                                                         const std::function<std::unique_ptr<SqlitePrefs>()>& open) {
  std::optional<BackupInfo> backup = SaveBackups::ForStore(path).RestoreNewest(path);
  if (!backup) return nullptr;
  std::unique_ptr<SqlitePrefs> store = open();
  if (!store) {
    // It passed the checks a moment ago; should it still not open, keep it for a look and go on
    // with an empty store.
    std::error_code ec;
    fs::rename(path, path + ".unopened-restore", ec);
    Log::Error(fmt::format("The restored backup {} did not open as a store; it is kept as {}.unopened-restore",
                           backup->path, path));
    return nullptr;
  }
  Log::Warning(fmt::format(
      "Preference store {} is unusable ({}); moved it to {} and restored the backup {} taken {}", path, why, aside,
      backup->path, SaveBackups::DescribeTime(backup->takenAt)));
  // Set after open() because SqlitePrefs::Open clears the report at its start, and only a store
  // that did open counts as restored.
  SetLastRestoreReport(RestoreReport{path, aside, backup});
  return store;
}

}  // namespace eng
