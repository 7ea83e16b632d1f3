/*
 * Runs the session from memory while the file is unusable and moves it into the file once that
 * opens again. Tick decides when to try and Retry does the attempt; setting file_ there switches
 * Active, and with it every read and write, from memory to the file.
 */
#include "engine/prefs/RetryingPrefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"

namespace eng {

namespace {

// Compares position by position, so both lists must be in key order, as Entries gives them. Floats
// are compared by their bits: a NaN equals itself, while 0 and -0 differ.
bool SameEntries(const std::vector<PrefEntry>& a, const std::vector<PrefEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const PrefEntry& x = a[i];
    const PrefEntry& y = b[i];
    if (x.key != y.key || x.type != y.type) return false;
    bool same = x.type == PrefType::Int     ? x.i == y.i
                : x.type == PrefType::Float ? std::bit_cast<uint32_t>(x.f) == std::bit_cast<uint32_t>(y.f)
                                            : x.s == y.s;
    if (!same) return false;
  }
  return true;
}

}  // namespace

RetryingPrefs::RetryingPrefs(std::string path, std::optional<std::vector<PrefEntry>> snapshot)
    : path_(std::move(path)), snapshot_(std::move(snapshot)) {
  if (snapshot_) {
    memory_.ReplaceAll(*snapshot_, nullptr);
  } else {
    retrying_ = false;
    Log::Warning(fmt::format("Preference store {} could not be read: this session starts empty and the file is "
                             "left alone; the next start tries it again",
                             path_));
  }
}

RetryingPrefs::~RetryingPrefs() = default;

PrefsStore& RetryingPrefs::Active() { return file_ ? static_cast<PrefsStore&>(*file_) : memory_; }

void RetryingPrefs::Tick(double playSeconds) {
  // Written as a negation so that NaN is turned away too.
  if (file_ || !retrying_ || !(playSeconds > 0)) return;
  sinceTry_ += playSeconds;
  if (sinceTry_ < wait_) return;
  sinceTry_ = 0.0;
  // The wait runs 60, 120, 240, 480, 960 seconds; the next doubling, 1920, is cut to 1800.
  if (!Retry()) wait_ = std::min(wait_ * 2.0, kLongestRetry);
}

bool RetryingPrefs::Retry() {
  if (file_) return true;
  if (!retrying_) return false;
  SqlitePrefs::OpenOutcome outcome;
  std::unique_ptr<SqlitePrefs> store = SqlitePrefs::Open(path_, &outcome);
  if (!store) return false;
  // snapshot_ is set whenever retrying_ is true. Open may itself have restored a backup or begun
  // an empty store, which this comparison catches as well.
  if (!SameEntries(store->Entries(), *snapshot_)) {
    retrying_ = false;
    Log::Warning(fmt::format("Preference store {} can be used again but no longer holds what this session started "
                             "from; it is left as it is and this session stays in memory",
                             path_));
    return false;
  }
  std::string error;
  if (!store->ReplaceAll(memory_.Entries(), &error)) {
    Log::Warning(fmt::format("Preference store {} opened again but the session could not be written to it ({}); "
                             "still in memory",
                             path_, error));
    return false;
  }
  // Assigned only after the write succeeded; until then memory_ stays the active store and loses
  // nothing.
  file_ = std::move(store);
  Log::Info(fmt::format("Preference store {} can be used again: this session's progress is saved in it", path_));
  return true;
}

}  // namespace eng
