#pragma once
// What one simulated play-through records: the money and income over time, the events (floors
// opened, level bands, resets, world switches, purchases and rewards) and the longest waits of
// the first hour. Written as JSON (one object per archetype in a "runs" list) and read back to
// draw several archetypes on one chart.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct SimSample {
  double t = 0;  // game seconds since the first start
  double money = 0;
  double income = 0;  // CulMgr::GetAllIncome(1): the formula income of every open floor
  double diamonds = 0;
  int world = 1;
  int floors1 = 0;  // open floors of world 1
  int floors2 = 0;  // open floors of world 2
};

struct SimEvent {
  double t = 0;
  // unlock, permit, level_band, reset, world, purchase, upgrade, mission, ceo, flying_reward,
  // offline, spin, session
  std::string kind;
  int world = 0;
  int floor = -1;
  int level = 0;
  double price = 0;
  std::string what;
};

// A stretch of game time, [from, from + seconds).
struct SimSpan {
  double from = -1;
  double seconds = 0;
};

struct SimRun {
  std::string bot;
  bool ads = false;
  uint64_t seed = 1;
  double hours = 0;
  double dt = 0;
  std::vector<SimSample> samples;
  std::vector<SimEvent> events;
  // When each floor of each world opened (game seconds), -1 when it did not.
  std::array<std::array<double, 10>, 2> openedAt{};
  // First hour: the longest stretch with nothing affordable, and the longest between purchases.
  SimSpan longestWait;
  SimSpan longestGap;
  int purchases = 0;
  int resets = 0;
  double wallSeconds = 0;

  SimRun() {
    for (auto& w : openedAt) w.fill(-1.0);
  }
};

// "1h 02m 03s", the simulator's way of writing game time.
std::string SimClock(double seconds);

// The JSON document of several runs: {"runs": [...]}.
std::string SimRunsToJson(const std::vector<SimRun>& runs);
// Reads one run back (the object of one "runs" entry). False with the reason in *error.
bool SimRunFromJson(const std::string& text, SimRun& out, std::string* error);
