#pragma once
// The simulator's players. Every bot plays through the game's own managers and button handlers
// (the level-up and unlock buttons of the floors, the reset window, the flying reward, the
// offline window, the mission and CEO managers as their windows call them), once a game second:
//
//   steady    collects every second and buys what pays back soonest (a level-up or the next
//             floor: the wait until it is affordable plus its price over the income it adds),
//             saving up when that is not affordable yet; no ads, boosts, resets, missions or
//             offline time.
//   prestige  plays like steady, and also takes every flying reward (watching its ad), completes
//             missions, hires and promotes CEOs with the diamonds, resets a floor at level 25 when
//             the doubled income pays back soon (the reset window's ad), and moves on to world 2
//             once world 1's top floor is at level 25 and world 2's first floor is affordable.
//   idle      plays like steady for a short session, leaves the game for some hours, comes back
//             through the offline window (diamonds for the triple reward when it has them) and
//             plays the next session.
//
// With ads on, a bot also watches every other rewarded ad it is offered: the offline window's
// double reward, the building permit's skip, a spin of the prize wheel every ten minutes of play.
#include <functional>
#include <string>

#include "app/sim/SimRun.h"

enum class BotKind { Steady, Prestige, Idle };

struct BotOptions {
  BotKind kind = BotKind::Steady;
  bool ads = false;
  double idleEveryHours = 2.0;    // idle: from one session's start to the next
  double idleSessionMinutes = 5;  // idle: how long a session lasts
};

// "steady", "prestige", "idle"; false for another name.
bool ParseBotKind(const std::string& name, BotKind& out);
const char* BotName(BotKind kind);

class SimBot {
 public:
  SimBot(BotOptions options, SimRun& run);

  // One decision at game time `now`: collects, takes rewards and buys at most one thing.
  void Decide(double now);
  // Idle bot: seconds to stay away when the session that started last is over at `now`, else 0.
  double AwaySecondsAt(double now) const;
  // Idle bot: the game was left at `left` and is back at `back` (focus regained).
  void CameBack(double left, double back);
  // The first hour's waits end where the run ends.
  void Finish(double now);

  const BotOptions& options() const { return options_; }

 private:
  struct Offer {
    double price = 0;
    double payback = 0;  // seconds until it has paid for itself (see BuyBest)
    std::function<void()> buy;
    std::string kind;  // purchase kind in the event list: level, floor, permit, upgrade
    int floor = -1;
    int level = 0;
    std::string what;
  };

  void MarkOpened(double now);
  void CollectRewards(double now);
  void TakeFlyingReward(double now);
  void CompleteMissions(double now);
  void SpendDiamonds(double now);
  void MaybeReset(double now);
  void MaybeSwitchWorld(double now);
  void TakeOfflineWindow(double now);
  void MaybeSpin(double now);
  void MaybeSkipPermit(double now);
  bool BuyBest(double now);
  void TrackWaits(double now, bool affordable, bool bought);
  void Event(double now, std::string kind, int world, int floor, int level, double price, std::string what);

  BotOptions options_;
  SimRun& run_;
  int resetsSeen_[2][10] = {};
  double lastPurchase_ = 0;
  double waitStart_ = -1;  // nothing affordable since then
  double nextSpin_ = 600;  // in seconds of play
  double spinAt_ = 0;
  double sessionStart_ = 0;
  double playedSeconds_ = 0;
};
