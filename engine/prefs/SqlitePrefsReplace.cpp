// Replacing the whole store at once (an imported save): one transaction, so a failure at any row
// leaves the file exactly as it was, and the in-memory copy changes only after the commit.
#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/prefs/SqlitePrefs.h"

namespace eng {

bool SqlitePrefs::ReplaceAll(const std::vector<PrefEntry>& entries, std::string* error) {
  auto fail = [&](std::string why) {
    // BEGIN may have failed, or SQLite may already have rolled back by itself (as it can on a full
    // disk); a ROLLBACK without an open transaction would only be an error.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (error) *error = std::move(why);
    return false;
  };
  // IMMEDIATE takes the write lock here, so a locked file is refused before any row is deleted.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail(std::string("cannot start the transaction: ") + sqlite3_errmsg(db_));
  if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail(std::string("cannot clear the store: ") + sqlite3_errmsg(db_));

  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &st, nullptr) != SQLITE_OK)
    return fail(std::string("cannot prepare the insert: ") + sqlite3_errmsg(db_));
  for (const PrefEntry& e : entries) {
    // SQLITE_STATIC makes no copy: the entry's text must stay unchanged until its step is done.
    int rc = sqlite3_bind_text64(st, 1, e.key.data(), e.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, static_cast<int>(e.type));
    if (rc == SQLITE_OK) {
      switch (e.type) {
        case PrefType::Int: rc = sqlite3_bind_int(st, 3, e.i); break;
        case PrefType::Float: rc = sqlite3_bind_double(st, 3, static_cast<double>(e.f)); break;
        case PrefType::String:
          // A null pointer would bind SQL NULL instead of empty text.
          rc = sqlite3_bind_text64(st, 3, e.s.data() ? e.s.data() : "", e.s.size(), SQLITE_STATIC, SQLITE_UTF8);
          break;
      }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    // A failed bind skips the step and also lands here, since its code is not SQLITE_DONE.
    if (rc != SQLITE_DONE) {
      std::string why = fmt::format("cannot store \"{}\": {}", e.key, sqlite3_errmsg(db_));
      sqlite3_finalize(st);
      return fail(why);
    }
    // Without the reset, binding the next entry would fail with SQLITE_MISUSE.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  sqlite3_finalize(st);
  // A refused COMMIT can leave the transaction open; fail then rolls it back.
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail(std::string("cannot commit: ") + sqlite3_errmsg(db_));
  view_.ReplaceAll(entries, nullptr);
  // The committed rows supersede changes refused earlier, so none of those still wait to be
  // written.
  unwritten_.clear();
  unwrittenAll_ = false;
  return true;
}

}  // namespace eng
