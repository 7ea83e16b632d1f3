/*
 * Plays the game without a window for a given stretch of game time and prints a line of progress a
 * minute. Each pass of the loop steps the host by one frame, and about once a game second the bot
 * then decides and adds its purchases to the run's event list. The status lines read that list
 * from where the previous line stopped, so a purchase is told once. At the end the scene is
 * rendered off screen and saved as a PNG; failing that, the result is 1.
 */
#include "app/sim/SimDemo.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <vector>
#include <ostream>

#include "app/host/GameHost.h"
#include "app/sim/SimBot.h"
#include "base/AcNumMgr.h"
#include "battle/CulMgr.h"
#include "battle/RoadMgr.h"
#include "engine/platform/Screen.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "progression/CurrencyMgr.h"

namespace {

// "floor 1 opened, floor 0 to level 25, Bounty Contracts to level 2": the purchases since `from`.
std::string Bought(const SimRun& run, size_t from) {
  std::vector<std::string> parts;
  std::map<int, int> levels;                  // floor -> highest level bought
  std::vector<std::pair<std::string, int>> upgrades;  // in the order first bought
  for (size_t i = from; i < run.events.size(); ++i) {
    const SimEvent& e = run.events[i];
    if (e.kind != "purchase") continue;
    if (e.what == "level") {
      // A new floor's entry starts at 0, so purchases of levels 2, 3 and 4 on floor 0 collapse
      // into "floor 0 to level 4".
      levels[e.floor] = std::max(levels[e.floor], e.level);
    } else if (e.what == "floor") {
      parts.push_back(fmt::format("floor {} opened", e.floor));
    } else if (e.what == "permit") {
      parts.push_back(fmt::format("floor {}'s permit", e.floor));
    } else if (e.what.rfind("upgrade ", 0) == 0) {
      // The prefix "upgrade " is 8 characters long; the rest is the name that SimBot::BuyBest
      // appended.
      std::string name = e.what.substr(8);
      auto it = std::find_if(upgrades.begin(), upgrades.end(), [&](auto& u) { return u.first == name; });
      if (it == upgrades.end()) upgrades.emplace_back(name, e.level);
      else it->second = std::max(it->second, e.level);
    }
  }
  for (auto& [floor, level] : levels) parts.push_back(fmt::format("floor {} to level {}", floor, level));
  for (auto& [name, level] : upgrades) parts.push_back(fmt::format("{} to level {}", name, level));
  if (parts.empty()) return "nothing (saving up)";
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : "") + parts[i];
  return text;
}

}  // namespace

int RunDemo(GameHost& host, double seconds, float dt, const std::string& screenshot, std::ostream& out) {
  SimRun run;
  BotOptions options;
  options.kind = BotKind::Steady;
  SimBot bot(options, run);
  out << fmt::format("Headless demo: a steady player's first {} (one line a game minute)\n", SimClock(seconds));
  double next = 0, report = 60;
  size_t reported = 0;
  auto status = [&](double t) {
    out << fmt::format("{}  money {:>8}  income {:>8}/s  floors {:>2}  bought: {}\n", SimClock(t),
                       AcNumMgr::ACNum(CurrencyMgr::Instance()->Money(), false, 3),
                       AcNumMgr::ACNum(CulMgr::Instance()->GetAllIncome(1), false, 3),
                       RoadMgr::Instance()->m_RoadFLV + 1, Bought(run, reported));
    // Moved only after Bought has read the old value, or the line would report nothing.
    reported = run.events.size();
  };
  double t = 0;
  for (; t < seconds; t += dt) {
    host.Step(dt);
    if (t >= next) {
      bot.Decide(t);
      // Stepping by a whole second, not from t, keeps frame rounding from adding up. With dt above
      // 1 the bot decides once a frame.
      next += 1.0;
    }
    // True on the frame that reaches the minute, so a run of 60 seconds still gets its line inside
    // the loop.
    if (t + dt >= report) {
      status(report);
      report += 60.0;
    }
  }
  // Covers events after the last full minute: a 90 second run ends with a line for 90 if anything
  // happened after 60.
  if (reported < run.events.size() || seconds < 60) status(seconds);
  eng::OffscreenTarget target(eng::Screen::width(), eng::Screen::height());
  if (!target.ok()) {
    out << "No screenshot: no off-screen surface\n";
    return 1;
  }
  target.Render(host.scene());
  if (!target.SavePng(screenshot)) {
    out << "No screenshot: cannot write " << screenshot << "\n";
    return 1;
  }
  out << "Screenshot of the last frame: " << screenshot << "\n";
  return 0;
}
