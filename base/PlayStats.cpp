/*
 * Keeps running totals of play in the save store: money, diamonds, kills, resets, ads and time.
 * Each report reads the saved total, adds to it and writes it back, so the store holds the only
 * copy and the getters read the same keys. Amounts go through AddDouble and counts through
 * AddCount, which both ignore anything not above zero, so totals don't fall. Only the unfinished
 * second of play time lives in memory.
 */
#include "base/PlayStats.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "base/LocalSave.h"
#include "base/Singleton.h"

namespace {

// The part of a second of play not yet written.
double s_pending = 0.0;
bool s_registered = false;

double& PendingSeconds() {
  if (!s_registered) {
    s_registered = true;
    // A fresh test world starts with no part second; the registry forgets its resets once run.
    SingletonRegistry::AddReset([] {
      s_pending = 0.0;
      // Lets the next use register again; otherwise a second reset would leave the old part second
      // standing.
      s_registered = false;
    });
  }
  return s_pending;
}

}  // namespace

void PlayStats::AddDouble(const char* key, double amount) {
  // Written as a negated comparison so that NaN is refused too. An infinite total must not be
  // saved, since LocalSave would read it back as 0.
  if (!(amount > 0.0) || !std::isfinite(amount)) return;
  LocalSave::SetDouble(key, LocalSave::GetDouble(key) + amount);
}

// Counts are kept as integers while they fit and saturate there; a count never wraps round.
void PlayStats::AddCount(const std::string& key, int64_t amount) {
  if (amount <= 0) return;
  const int64_t limit = std::numeric_limits<int32_t>::max();
  // Added in 64 bits so the sum can pass the 32-bit limit before it is cut: 2147483640 + 10 is
  // saved as 2147483647.
  int64_t v = Count(key) + amount;
  LocalSave::SetInt(key, static_cast<int32_t>(v > limit ? limit : v));
}

int64_t PlayStats::Count(const std::string& key) {
  int32_t v = LocalSave::GetInt(key, 0);
  // A negative stored count reads as 0, and the next AddCount builds on that 0.
  return v < 0 ? 0 : v;
}

void PlayStats::EarnMoney(double amount) { AddDouble(MONEY_EARNED, amount); }
void PlayStats::SpendMoney(double amount) { AddDouble(MONEY_SPENT, amount); }

// Takes the balance on both sides of a change: 50 then 30 adds 20 to the spent total. Equal
// balances write nothing.
void PlayStats::DiamondChanged(double before, double after) {
  if (after > before)
    AddDouble(DIAMOND_EARNED, after - before);
  else if (after < before)
    AddDouble(DIAMOND_SPENT, before - after);
}

void PlayStats::EnemyDefeated(int bh, int world) {
  // These bounds match the key table below, so they must change together with its size.
  if (bh < 0 || bh > 9 || world < 1 || world > 9) return;
  // Counted on every kill: the keys are composed once.
  static const auto kKeys = [] {
    std::array<std::array<std::string, 10>, 9> keys;
    for (int w = 1; w <= 9; ++w)
      for (int b = 0; b < 10; ++b)
        keys[static_cast<size_t>(w - 1)][static_cast<size_t>(b)] = LocalSave::FloorKey(KILLS_, b, w);
    return keys;
  }();
  // Worlds start at 1 and floors at 0: floor 3 of world 2 is at [1][3].
  AddCount(kKeys[static_cast<size_t>(world - 1)][static_cast<size_t>(bh)], 1);
}

void PlayStats::FloorReset() { AddCount(RESETS, 1); }

void PlayStats::Played(double seconds) {
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
  double& pending = PendingSeconds();
  pending += seconds;
  // Short frames gather here, so the store is written about once a second instead of on every
  // call.
  if (pending < 1.0) return;
  double whole = std::floor(pending);
  // The remainder is carried over: 0.75 pending plus 0.5 saves 1 and keeps 0.25.
  pending -= whole;
  AddCount(PLAY_SECONDS, static_cast<int64_t>(whole));
}

void PlayStats::OfflinePaid(int64_t seconds) { AddCount(OFFLINE_SECONDS, seconds); }
void PlayStats::AdWatched() { AddCount(ADS_WATCHED, 1); }

double PlayStats::MoneyEarned() { return LocalSave::GetDouble(MONEY_EARNED); }
double PlayStats::MoneySpent() { return LocalSave::GetDouble(MONEY_SPENT); }
double PlayStats::DiamondEarned() { return LocalSave::GetDouble(DIAMOND_EARNED); }
double PlayStats::DiamondSpent() { return LocalSave::GetDouble(DIAMOND_SPENT); }
// Composes its key on each call and has no range check; a floor never counted reads 0.
int64_t PlayStats::Kills(int bh, int world) { return Count(LocalSave::FloorKey(KILLS_, bh, world)); }
int64_t PlayStats::Resets() { return Count(RESETS); }
int64_t PlayStats::PlaySeconds() { return Count(PLAY_SECONDS); }
int64_t PlayStats::OfflineSeconds() { return Count(OFFLINE_SECONDS); }
int64_t PlayStats::AdsWatched() { return Count(ADS_WATCHED); }
