#pragma once
// The player's running totals for the statistics window: money and diamonds earned and spent,
// enemies defeated per floor of each world, floor resets, play time, offline time paid and ads
// watched. Each counter has a key of its own and is written through at every change, like every
// other saved value; nothing is cached, so an imported or restored save shows its own totals.
#include <cstdint>
#include <string>

class PlayStats {
 public:
  PlayStats() = delete;

  static constexpr const char* MONEY_EARNED = "StatMoneyEarned";
  static constexpr const char* MONEY_SPENT = "StatMoneySpent";
  static constexpr const char* DIAMOND_EARNED = "StatDiamondEarned";
  static constexpr const char* DIAMOND_SPENT = "StatDiamondSpent";
  static constexpr const char* KILLS_ = "StatKills";  // + floor + world
  static constexpr const char* RESETS = "StatResets";
  static constexpr const char* PLAY_SECONDS = "StatPlaySeconds";
  static constexpr const char* OFFLINE_SECONDS = "StatOfflineSeconds";
  static constexpr const char* ADS_WATCHED = "StatAdsWatched";

  // Money earned or spent (amounts of 0 or below, and non-finite ones, count nothing).
  static void EarnMoney(double amount);
  static void SpendMoney(double amount);
  // The diamond balance moved from `before` to `after`: a rise counts as earned, a fall as spent.
  static void DiamondChanged(double before, double after);
  static void EnemyDefeated(int bh, int world);
  static void FloorReset();
  // Seconds of play; whole seconds are written as they complete.
  static void Played(double seconds);
  static void OfflinePaid(int64_t seconds);
  static void AdWatched();

  static double MoneyEarned();
  static double MoneySpent();
  static double DiamondEarned();
  static double DiamondSpent();
  static int64_t Kills(int bh, int world);
  static int64_t Resets();
  static int64_t PlaySeconds();
  static int64_t OfflineSeconds();
  static int64_t AdsWatched();

 private:
  static void AddDouble(const char* key, double amount);
  static void AddCount(const std::string& key, int64_t amount);
  static int64_t Count(const std::string& key);
};
