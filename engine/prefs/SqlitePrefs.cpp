#include "engine/prefs/SqlitePrefs.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/log/Log.h"
#include "engine/prefs/Backup.h"
#include "engine/prefs/RetryingPrefs.h"
#include "engine/time/Clock.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr int kTypeInt = static_cast<int>(PrefType::Int);
constexpr int kTypeFloat = static_cast<int>(PrefType::Float);
constexpr int kTypeString = static_cast<int>(PrefType::String);

// Keep the WAL file small on a phone-sized save folder once a checkpoint has emptied it.
constexpr const char* kJournalSizeLimit = "1048576";

// Why a file could not be opened as the store. Only Corrupt and Foreign retire the file (see
// RetiresFile); every other failure leaves it exactly as it is.
enum class Failure { None, Corrupt, Foreign, Unavailable, Busy };

constexpr int64_t kApplicationId = SqlitePrefs::kApplicationId;
constexpr int64_t kSchemaVersion = SqlitePrefs::kSchemaVersion;

Failure Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Failure::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return Failure::Corrupt;
    default: return Failure::Unavailable;  // I/O error, full disk, read-only, no permission, no memory
  }
}

std::string ErrorText(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  std::string text = msg ? msg : sqlite3_errstr(rc);
  return text.empty() ? std::string(sqlite3_errstr(rc)) : text;
}

// Runs one statement to the end; the first result row's text, if any, goes to *firstRow.
int Exec(sqlite3* db, const char* sql, std::string* firstRow = nullptr, int* rows = nullptr) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    return rc;
  }
  int n = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (n == 0 && firstRow) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      *firstRow = t ? reinterpret_cast<const char*>(t) : "";
    }
    ++n;
  }
  if (rows) *rows = n;
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

#ifdef __EMSCRIPTEN__
// In the browser the save folder is copied to IndexedDB file by file between frames. With the
// rollback journal, finished with at each commit, the database file alone always holds a whole
// state; WAL would need its -wal and -shm copied together with it.
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalMode = "wal";
#endif

// The one decision that retires a store file: only a file that is not a database, fails the
// integrity check or belongs to another program is moved aside (and a backup restored in its
// place). A full disk, a read-only or locked file, an I/O error leave the file as it is.
bool RetiresFile(Failure failure) { return failure == Failure::Corrupt || failure == Failure::Foreign; }

int64_t PragmaInt(sqlite3* db, const char* sql, int* rc) {
  std::string text;
  *rc = Exec(db, sql, &text);
  return text.empty() ? 0 : std::strtoll(text.c_str(), nullptr, 10);
}

// Opens the file and makes it ready: held exclusively by this process, integrity checked, ours
// (application id), journal mode set (WAL but in the browser), table in place.
sqlite3* OpenDatabase(const std::string& path, Failure* failure, std::string* error) {
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](Failure why, std::string text) -> sqlite3* {
    *failure = why;
    *error = std::move(text);
    sqlite3_close(db);
    return nullptr;
  };
  auto failRc = [&](int code) { return fail(Classify(code), ErrorText(db, code)); };
  if (rc != SQLITE_OK) return failRc(rc);
  sqlite3_extended_result_codes(db, 1);
  // Until the file is accepted, closing must not checkpoint a journal into it or delete the
  // journal: a rejected store is moved aside exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));

  // One process per save folder: the file stays locked from here until the store closes. The
  // lock also spares every later write its lock and unlock calls, and keeps the WAL index in
  // this process's memory instead of a shared -shm file.
  rc = Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
  if (rc == SQLITE_OK) rc = Exec(db, "BEGIN EXCLUSIVE");
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
  if (rc != SQLITE_OK) return failRc(rc);
  // A store that opens read-only would silently drop every change of the session.
  if (sqlite3_db_readonly(db, "main") == 1) return fail(Failure::Unavailable, "the file is read-only");

  std::string verdict;
  int rows = 0;
  rc = Exec(db, "PRAGMA integrity_check", &verdict, &rows);
  if (rc != SQLITE_OK) return failRc(rc);
  if (verdict != "ok") {
    std::string why = "integrity check failed: " + verdict;
    if (rows > 1) why += fmt::format(" (and {} more problems)", rows - 1);
    return fail(Failure::Corrupt, why);
  }

  const int64_t appId = PragmaInt(db, "PRAGMA application_id", &rc);
  if (rc != SQLITE_OK) return failRc(rc);
  const int64_t schema = PragmaInt(db, "PRAGMA user_version", &rc);
  if (rc != SQLITE_OK) return failRc(rc);
  if (appId != 0 && appId != kApplicationId)
    return fail(Failure::Foreign, fmt::format("another program's database (application id {:#x})", appId));
  int ours = 0;
  if (appId == 0) {
    // A save from before the stamp holds nothing but our table; anything else is not ours.
    int others = 0;
    rc = Exec(db, "SELECT name FROM sqlite_master WHERE name <> 'prefs'", nullptr, &others);
    if (rc == SQLITE_OK) rc = Exec(db, "SELECT name FROM sqlite_master WHERE name = 'prefs'", nullptr, &ours);
    if (rc != SQLITE_OK) return failRc(rc);
    if (others > 0) return fail(Failure::Foreign, "a database of another program (it has tables of its own)");
  } else if (schema > kSchemaVersion) {
    return fail(Failure::Unavailable,
                fmt::format("written by a newer version of the game (layout {}, this one reads up to {})", schema,
                            kSchemaVersion));
  }

  std::string mode;
  rc = Exec(db, (std::string("PRAGMA journal_mode=") + kJournalMode).c_str(), &mode);
  if (rc != SQLITE_OK) return failRc(rc);
  if (mode != kJournalMode)
    Log::Warning(fmt::format("Preference store {}: {} journal unavailable, using journal mode '{}'", path,
                             kJournalMode, mode));
  rc = Exec(db, "PRAGMA synchronous=NORMAL");
  if (rc == SQLITE_OK) rc = Exec(db, (std::string("PRAGMA journal_size_limit=") + kJournalSizeLimit).c_str());
  if (rc == SQLITE_OK)
    rc = Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs ("
              "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
  if (rc == SQLITE_OK && (appId == 0 || schema != kSchemaVersion)) {
    rc = Exec(db, fmt::format("PRAGMA application_id={}", kApplicationId).c_str());
    if (rc == SQLITE_OK) rc = Exec(db, fmt::format("PRAGMA user_version={}", kSchemaVersion).c_str());
    if (rc == SQLITE_OK && appId == 0 && ours > 0)
      Log::Info(fmt::format("Preference store {}: a save from before the application id, adopted and stamped", path));
  }
  if (rc != SQLITE_OK) return failRc(rc);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
  *failure = Failure::None;
  return db;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string UtcStamp() {
  std::time_t t = static_cast<std::time_t>(Clock::NowSeconds());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Moves the store and its companion files to a fresh time-stamped name; never replaces a file.
std::string MoveAside(const std::string& path, std::string* error) {
  const std::string base = path + ".corrupt-" + UtcStamp();
  std::string aside = base;
  auto taken = [](const std::string& name) {
    if (Exists(name)) return true;
    for (const char* c : kCompanions)
      if (Exists(name + c)) return true;
    return false;
  };
  for (int n = 1; taken(aside); ++n) aside = base + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    *error = ec.message();
    return {};
  }
  for (const char* c : kCompanions) {
    if (!Exists(path + c)) continue;
    fs::rename(path + c, aside + c, ec);
    // A companion left behind would be mistaken for the new store's own journal.
    if (ec) fs::remove(path + c, ec);
  }
  return aside;
}

int BindText(sqlite3_stmt* st, int index, std::string_view text) {
  // An empty view may carry a null pointer, which SQLite would store as NULL instead of ''.
  return sqlite3_bind_text64(st, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* st, int column) {
  const unsigned char* t = sqlite3_column_text(st, column);
  int n = sqlite3_column_bytes(st, column);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}

}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::string& path, OpenOutcome* outcome) {
  SetLastRestoreReport(std::nullopt);
  OpenOutcome ignoredOutcome;
  if (!outcome) outcome = &ignoredOutcome;
  *outcome = OpenOutcome::Opened;
  auto attempt = [&path](Failure* failure, std::string* error) -> std::unique_ptr<SqlitePrefs> {
    sqlite3* db = OpenDatabase(path, failure, error);
    if (!db) return nullptr;
    std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(path, db));
    if (!store->Prepare(error)) {
      *failure = Failure::Foreign;  // a prefs table of another layout
      return nullptr;
    }
    if (!store->Load(error)) {
      *failure = Failure::Unavailable;
      return nullptr;
    }
    return store;
  };

  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(fs::status(path, ec))) {
    Log::Error(fmt::format("Preference store {} is not a file; it was left untouched", path));
    *outcome = OpenOutcome::Unavailable;
    return nullptr;
  }
  if (fs::is_regular_file(status) && fs::file_size(path, ec) == 0 && !ec)
    Log::Warning(fmt::format("Preference store {} is empty (0 bytes): it is used as a new store", path));

  Failure failure = Failure::None;
  std::string error;
  if (auto store = attempt(&failure, &error)) return store;

  if (failure == Failure::Busy) {
    Log::Error(fmt::format("Preference store {} is in use by another process ({}); it was left untouched", path,
                           error));
    *outcome = OpenOutcome::InUse;
    return nullptr;
  }
  if (!RetiresFile(failure)) {
    if (Exists(path))
      Log::Error(fmt::format("Preference store {} cannot be used now ({}); it was left untouched", path, error));
    else
      Log::Error(fmt::format("Cannot create the preference store {}: {}", path, error));
    *outcome = OpenOutcome::Unavailable;
    return nullptr;
  }
  return RetireAndStartAgain(path, error, outcome, [&](std::string* why) { return attempt(&failure, why); });
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::RetireAndStartAgain(
    const std::string& path, const std::string& error, OpenOutcome* outcome,
    const std::function<std::unique_ptr<SqlitePrefs>(std::string*)>& attempt) {
  std::string moveError;
  std::string aside = MoveAside(path, &moveError);
  if (aside.empty()) {
    Log::Error(
        fmt::format("Preference store {} is unusable ({}) and could not be moved aside ({}); it was left "
                    "untouched",
                    path, error, moveError));
    *outcome = OpenOutcome::Unavailable;
    return nullptr;
  }
  auto reopen = [&] {
    std::string ignored;
    return attempt(&ignored);
  };
  if (auto store = OpenFromBackup(path, aside, error, reopen)) return store;
  Log::Error(fmt::format("Preference store {} is unusable ({}); moved it to {} and started with an empty store", path,
                         error, aside));
  SetLastRestoreReport(RestoreReport{path, aside, std::nullopt});
  std::string why;
  if (auto store = attempt(&why)) return store;
  Log::Error(fmt::format("Cannot create a fresh preference store {}: {}", path, why));
  *outcome = OpenOutcome::Unavailable;
  return nullptr;
}

std::optional<std::vector<PrefEntry>> SqlitePrefs::ReadOnlySnapshot(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return std::vector<PrefEntry>{};
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  auto openReadOnly = [&](const std::string& name, int flags) -> sqlite3* {
    sqlite3* db = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | flags, nullptr) == SQLITE_OK &&
        Exec(db, "PRAGMA integrity_check", &verdict) == SQLITE_OK && verdict == "ok")
      return db;
    sqlite3_close(db);
    return nullptr;
  };
  sqlite3* db = openReadOnly(path, 0);
  // A WAL-mode file in a read-only folder cannot be opened the usual way (its index file cannot be
  // made); with no journal beside it, the file alone is the whole store and can be read as is.
  std::error_code walEc;
  const bool noJournal = !fs::exists(path + "-wal", walEc) || fs::file_size(path + "-wal", walEc) == 0;
  if (!db && noJournal) {
    std::string uri = "file:";
    for (char c : path) {
      if (c == '%' || c == '?' || c == '#')
        uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
      else
        uri += c;
    }
    db = openReadOnly(uri + "?immutable=1", SQLITE_OPEN_URI);
  }
  if (!db) return std::nullopt;
  std::unique_ptr<SqlitePrefs> reader(new SqlitePrefs(path, db));
  std::string error;
  int tables = 0;
  if (Exec(db, "SELECT name FROM sqlite_master WHERE name = 'prefs'", nullptr, &tables) != SQLITE_OK)
    return std::nullopt;
  if (tables == 0) return std::vector<PrefEntry>{};
  if (!reader->Load(&error)) return std::nullopt;
  return reader->view_.Entries();
}

SqlitePrefs::SqlitePrefs(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqlitePrefs::~SqlitePrefs() {
  if (db_ && writesFailing()) {
    std::string error;
    if (!WriteUnwritten(&error))
      Log::Error(
          fmt::format("Preference store {} closed while the file still refused writes ({}): the changes "
                      "it refused are lost",
                      path_, error));
  }
  for (sqlite3_stmt* st : {setInt_, setFloat_, setString_, delete_, deleteAll_}) sqlite3_finalize(st);
  if (db_ && sqlite3_close(db_) != SQLITE_OK)
    Log::Error(fmt::format("Preference store {} did not close cleanly: {}", path_, sqlite3_errmsg(db_)));
}

bool SqlitePrefs::Prepare(std::string* error) {
  struct Item {
    sqlite3_stmt** stmt;
    std::string sql;
  };
  auto upsert = [](int type) {
    return fmt::format(
        "INSERT INTO prefs(key, type, value) VALUES(?1, {}, ?2) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
        type);
  };
  Item items[] = {{&setInt_, upsert(kTypeInt)},
                  {&setFloat_, upsert(kTypeFloat)},
                  {&setString_, upsert(kTypeString)},
                  {&delete_, "DELETE FROM prefs WHERE key = ?1"},
                  {&deleteAll_, "DELETE FROM prefs"}};
  for (auto& item : items) {
    int rc = sqlite3_prepare_v3(db_, item.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr);
    if (rc != SQLITE_OK) {
      *error = "unexpected table layout: " + ErrorText(db_, rc);
      return false;
    }
  }
  return true;
}

bool SqlitePrefs::Load(std::string* error) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    *error = "unexpected table layout: " + ErrorText(db_, rc);
    sqlite3_finalize(st);
    return false;
  }
  int64_t skipped = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string key = ColumnText(st, 0);
    int type = sqlite3_column_int(st, 1);
    int storage = sqlite3_column_type(st, 2);
    if (type == kTypeInt && storage == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(st, 2);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        ++skipped;
        continue;
      }
      view_.SetInt(key, static_cast<int32_t>(v));
    } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      // The REAL holds the float's exact value, so narrowing back is exact.
      view_.SetFloat(key, static_cast<float>(sqlite3_column_double(st, 2)));
    } else if (type == kTypeFloat && storage == SQLITE_NULL) {
      view_.SetFloat(key, std::numeric_limits<float>::quiet_NaN());  // SQLite keeps NaN as NULL
    } else if (type == kTypeString && storage == SQLITE_TEXT) {
      view_.SetString(key, ColumnText(st, 2));
    } else {
      ++skipped;
    }
  }
  bool ok = rc == SQLITE_DONE;
  if (!ok) *error = ErrorText(db_, rc);
  sqlite3_finalize(st);
  if (ok && skipped > 0)
    Log::Warning(fmt::format("Preference store {}: ignored {} entries of unknown form", path_, skipped));
  return ok;
}

bool SqlitePrefs::Write(sqlite3_stmt* stmt, int bindResult, std::string_view what, std::string_view key) {
  int rc = bindResult == SQLITE_OK ? sqlite3_step(stmt) : bindResult;
  std::string why = rc == SQLITE_DONE ? std::string() : ErrorText(db_, rc);
  sqlite3_reset(stmt);  // every parameter is bound again before the next step
  if (rc == SQLITE_DONE) {
    ++writes_;
    if (failingRun_ > 0) {
      Log::Info(fmt::format("Preference store {}: writes succeed again after {} failed", path_, failingRun_));
      failingRun_ = 0;
    }
    return true;
  }
  // A failed autocommit statement rolls itself back; make sure no transaction is left open.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  ++failedWrites_;
  if (failingRun_++ == 0)
    Log::Error(
        fmt::format("Preference store {}: could not {} \"{}\" ({}); the change is kept in memory and written "
                    "once the file takes writes again. Further failures are counted, not logged, until a write "
                    "succeeds",
                    path_, what, key, why));
  return false;
}

int32_t SqlitePrefs::GetInt(std::string_view key, int32_t def) { return view_.GetInt(key, def); }
float SqlitePrefs::GetFloat(std::string_view key, float def) { return view_.GetFloat(key, def); }
std::string SqlitePrefs::GetString(std::string_view key, const std::string& def) { return view_.GetString(key, def); }

void SqlitePrefs::SetInt(std::string_view key, int32_t value) {
  int rc = BindText(setInt_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(setInt_, 2, value);
  bool written = Write(setInt_, rc, "store the integer", key);
  view_.SetInt(key, value);
  Settle(key, written);
}

void SqlitePrefs::SetFloat(std::string_view key, float value) {
  int rc = BindText(setFloat_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_double(setFloat_, 2, static_cast<double>(value));
  bool written = Write(setFloat_, rc, "store the float", key);
  view_.SetFloat(key, value);
  Settle(key, written);
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
  int rc = BindText(setString_, 1, key);
  if (rc == SQLITE_OK) rc = BindText(setString_, 2, value);
  bool written = Write(setString_, rc, "store the string", key);
  view_.SetString(key, value);
  Settle(key, written);
}

bool SqlitePrefs::HasKey(std::string_view key) { return view_.HasKey(key); }
std::optional<PrefType> SqlitePrefs::TypeOf(std::string_view key) { return view_.TypeOf(key); }

void SqlitePrefs::DeleteKey(std::string_view key) {
  if (!view_.HasKey(key)) return;
  bool written = Write(delete_, BindText(delete_, 1, key), "delete", key);
  view_.DeleteKey(key);
  Settle(key, written);
}

void SqlitePrefs::DeleteAll() {
  bool written = Write(deleteAll_, SQLITE_OK, "delete", "every key");
  view_.DeleteAll();
  if (written) {
    unwritten_.clear();
    unwrittenAll_ = false;
  } else {
    unwrittenAll_ = true;
  }
}

void SqlitePrefs::Settle(std::string_view key, bool written) {
  if (!written) {
    if (!unwrittenAll_) unwritten_.emplace(key);
    return;
  }
  if (auto it = unwritten_.find(key); it != unwritten_.end()) unwritten_.erase(it);
  if (!unwrittenAll_ && unwritten_.empty()) return;
  std::string error;
  if (WriteUnwritten(&error)) return;
  ++failedWrites_;
  if (failingRun_++ == 0)
    Log::Error(
        fmt::format("Preference store {}: could not write the changes it refused earlier ({}); they stay in "
                    "memory and are tried again with the next write",
                    path_, error));
}

// Brings the file up to date with every change it refused, in one transaction: the file holds
// either none or all of them.
bool SqlitePrefs::WriteUnwritten(std::string* error) {
  if (unwrittenAll_) {
    if (!ReplaceAll(view_.Entries(), error)) return false;
  } else if (!unwritten_.empty()) {
    auto fail = [&](std::string why) {
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      *error = std::move(why);
      return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      return fail(std::string("cannot start the transaction: ") + sqlite3_errmsg(db_));
    for (const std::string& key : unwritten_) {
      std::optional<PrefType> type = view_.TypeOf(key);
      sqlite3_stmt* st = !type                      ? delete_
                         : *type == PrefType::Int   ? setInt_
                         : *type == PrefType::Float ? setFloat_
                                                    : setString_;
      std::string text;  // bound without a copy: must outlive the step
      int rc = BindText(st, 1, key);
      if (rc == SQLITE_OK && type) {
        if (*type == PrefType::Int)
          rc = sqlite3_bind_int(st, 2, view_.GetInt(key, 0));
        else if (*type == PrefType::Float)
          rc = sqlite3_bind_double(st, 2, static_cast<double>(view_.GetFloat(key, 0.0f)));
        else
          rc = BindText(st, 2, text = view_.GetString(key, ""));
      }
      if (rc == SQLITE_OK) rc = sqlite3_step(st);
      sqlite3_reset(st);
      if (rc != SQLITE_DONE) return fail(fmt::format("cannot store \"{}\": {}", key, sqlite3_errmsg(db_)));
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
      return fail(std::string("cannot commit: ") + sqlite3_errmsg(db_));
    unwritten_.clear();
  }
  ++writes_;
  Log::Info(fmt::format("Preference store {}: the changes it refused earlier are written", path_));
  return true;
}

std::vector<std::string> SqlitePrefs::Keys() { return view_.Keys(); }

std::shared_ptr<PrefsStore> OpenPrefsStore(const std::string& saveDir, StoreOpening* opening) {
  StoreOpening ignored;
  if (!opening) opening = &ignored;
  *opening = StoreOpening{};
  const std::string path = (fs::path(saveDir) / kPrefsFileName).string();
  std::error_code ec;
  fs::create_directories(saveDir, ec);
  SqlitePrefs::OpenOutcome outcome = SqlitePrefs::OpenOutcome::Unavailable;
  std::unique_ptr<SqlitePrefs> store;
  if (ec)
    Log::Error(fmt::format("Cannot create the save folder {}: {}", saveDir, ec.message()));
  else
    store = SqlitePrefs::Open(path, &outcome);
  if (store) return std::shared_ptr<PrefsStore>(std::move(store));
  if (outcome == SqlitePrefs::OpenOutcome::InUse) {
    opening->inUse = true;
    return nullptr;
  }
  opening->memoryOnly = true;
  Log::Warning("Progress is kept in memory only for now: the preference store cannot be written; it is tried "
               "again during play");
  return std::make_shared<RetryingPrefs>(path, SqlitePrefs::ReadOnlySnapshot(path));
}

}  // namespace eng
