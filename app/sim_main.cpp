// floorguard-sim: plays the game headless with bots, at many times real speed, and reports the
// pacing: when each floor opened and what the building earned, as a table, as JSON and as a chart.
// The archetypes (steady, prestige, idle) are described in app/sim/SimBot.h.
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/host/GameHost.h"
#include "app/sim/SimBot.h"
#include "app/sim/SimPlot.h"
#include "app/sim/SimRun.h"
#include "base/AcNumMgr.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/time/Clock.h"
#include "flow/LevelMgr.h"
#include "progression/CurrencyMgr.h"

namespace fs = std::filesystem;

namespace {

// What one play-through needs, filled from the command line in main. RunEach works on its own copy
// and changes the bot kind and save folder for each child.
struct SimOptions {
  double hours = 10;
  float dt = 0.1f;
  uint64_t seed = 1;
  // Empty means a temporary folder, which RunOne removes after the run.
  std::string saveDir;
  bool details = false;
  bool progress = true;
  bool sqlite = false;
  // Take every path a drawn game takes (effects, animations, floor panels) although nothing is
  // drawn: slower, and it must play exactly the same game as the default run.
  bool drawn = false;
  BotOptions bot;
};

// Open floors of a world: the floors that fight there, or count for its income while away.
int FloorsOpen(int world) {
  // For the world in play, m_RoadFLV is the index of the highest open floor, hence + 1. Another
  // world is counted from its stored floor controls, where world 1 sits at index 0; a world
  // without an entry has no open floors.
  RoadMgr* roads = RoadMgr::Instance();
  if (world == LevelMgr::Instance()->GameLv()) return roads->m_RoadFLV + 1;
  if (world < 1 || static_cast<size_t>(world) > roads->roadMsgSums.size()) return 0;
  int n = 0;
  for (int bh = 0; bh < 10; ++bh)
    if (RoadControl* rc = roads->roadMsgSums[static_cast<size_t>(world - 1)].GetControl(bh))
      n += rc->lockCdt == LockCdt::UnShowUnLock || rc->lockCdt == LockCdt::UnLock ? 1 : 0;
  return n;
}

// Reads the live managers, so the values are those of the moment of the call; t is only the stamp
// put on them.
SimSample Sample(double t) {
  SimSample s;
  s.t = t;
  s.money = CurrencyMgr::Instance()->Money();
  s.income = CulMgr::Instance()->GetAllIncome(1);
  s.diamonds = CurrencyMgr::Instance()->Diamond();
  s.world = LevelMgr::Instance()->GameLv();
  s.floors1 = FloorsOpen(1);
  s.floors2 = FloorsOpen(2);
  return s;
}

// The progress line on stderr: rewritten in place on a terminal, a line every tenth otherwise.
class Progress {
 public:
  Progress(bool on, std::string name, double end) : on_(on), name_(std::move(name)), end_(end), tty_(isatty(2)) {}
  // Called every frame, so it limits itself: four updates a second on a terminal, otherwise one
  // line when a new tenth is reached. In a 10 hour run the first such line comes at 3600 s (10 *
  // 3600 / 36000 = 1). A long absence that skips several tenths still gives one line.
  void At(double t) {
    if (!on_) return;
    auto now = std::chrono::steady_clock::now();
    if (tty_) {
      if (now - last_ < std::chrono::milliseconds(250)) return;
      last_ = now;
      std::fprintf(stderr, "\r[%s] %s of %s (%.0f%%)   ", name_.c_str(), SimClock(t).c_str(), SimClock(end_).c_str(),
                   100.0 * t / end_);
    } else {
      int tenth = static_cast<int>(10.0 * t / end_);
      if (tenth <= tenth_) return;
      tenth_ = tenth;
      std::fprintf(stderr, "[%s] %s of %s\n", name_.c_str(), SimClock(t).c_str(), SimClock(end_).c_str());
    }
  }
  // Blanks the line and returns the cursor, so that the tables printed next start on a clean row.
  void Done() {
    if (on_ && tty_) std::fprintf(stderr, "\r%*s\r", 60, "");
  }

 private:
  bool on_;
  std::string name_;
  double end_;
  bool tty_;
  int tenth_ = 0;
  std::chrono::steady_clock::time_point last_{};
};

void PrintRow(double t) {
  // Counts the world in play only, not both worlds together.
  int open = RoadMgr::Instance()->m_RoadFLV + 1;
  std::printf("%-14s %-12s %-12s %d\n", SimClock(t).c_str(),
              AcNumMgr::ACNum(CurrencyMgr::Instance()->Money(), false, 3).c_str(),
              AcNumMgr::ACNum(CulMgr::Instance()->GetAllIncome(1), false, 3).c_str(), open);
}

// The world 2 table appears only if at least one floor opened there.
void PrintDetails(const SimRun& run) {
  bool world2 = false;
  for (double t : run.openedAt[1]) world2 = world2 || t >= 0;
  if (world2) {
    std::printf("\nworld 2\nfloor  opened after\n");
    for (int bh = 0; bh < 10; ++bh) {
      double t = run.openedAt[1][static_cast<size_t>(bh)];
      std::printf("%5d  %s\n", bh, t < 0 ? "-" : SimClock(t).c_str());
    }
  }
  auto span = [](const SimSpan& s) {
    return s.from < 0 ? std::string("none") : SimClock(s.seconds) + " (from " + SimClock(s.from) + ")";
  };
  std::printf("\npurchases %d, resets %d\n", run.purchases, run.resets);
  std::printf("first hour: longest wait with nothing affordable %s\n", span(run.longestWait).c_str());
  std::printf("first hour: longest time between two purchases %s\n", span(run.longestGap).c_str());
}

// One play-through with one bot; prints its table and fills `run`.
int RunOne(const SimOptions& so, SimRun& run) {
  std::string saveDir = so.saveDir;
  bool removeAfter = saveDir.empty();
  if (saveDir.empty()) {
    // The process id keeps simulators running at the same time apart; clearing the folder first
    // means an old save under the same id cannot turn a fresh game into a continued one.
    saveDir = (fs::temp_directory_path() / ("floorguard-sim-" + std::to_string(getpid()))).string();
    fs::remove_all(saveDir);
  }
  GameOptions o;
  o.saveDir = saveDir;
  o.seed = so.seed;
  // Every run starts at the same clock value instead of the machine's, so that runs with equal
  // options can be compared.
  o.nowSeconds = 1797984000;
  o.manualClock = true;
  o.logToStderr = false;
  o.memoryStore = !so.sqlite;
  o.screenless = !so.drawn;
  GameHost host(o);
  if (!host.Start()) return 1;
  run.bot = BotName(so.bot.kind);
  run.ads = so.bot.ads;
  run.seed = so.seed;
  run.hours = so.hours;
  run.dt = so.dt;
  // The loop below adds the samples itself; what the bot does, such as the opening times printed
  // at the end, reaches `run` through the bot.
  SimBot bot(so.bot, run);
  Progress progress(so.progress, run.bot, so.hours * 3600.0);
  auto wall0 = std::chrono::steady_clock::now();
  // Due times in game seconds for the bot's decisions (every 1 s), the table rows (1800 s) and the
  // samples (60 s). They advance by fixed amounts rather than from t, so the rhythm does not drift
  // with dt.
  double next = 0, report = 0, sample = 0;
  const double end = so.hours * 3600.0;
  std::printf("%-14s %-12s %-12s %s\n", "game time", "money", "income/s", "floors open");
  for (double t = 0; t < end; t += so.dt) {
    // The frame is played first, so decisions, rows and samples see its result.
    host.Step(so.dt);
    if (t >= next) {
      bot.Decide(t);
      next += 1.0;
    }
    if (t >= report) {
      PrintRow(t);
      report += 1800.0;
    }
    if (t >= sample) {
      run.samples.push_back(Sample(t));
      sample += 60.0;
    }
    progress.At(t);
    // An absence is cut at the end of the run, so that the clock never jumps past it.
    if (double away = std::min(bot.AwaySecondsAt(t), end - t); away > 0) {
      // The player leaves: nothing plays while the game is away, the balances stand still.
      host.SetFocus(false);
      double back = t + away;
      // Rows and samples that fall due during the absence are written now, before the clock moves
      // and the focus returns, with their own times and the unchanged balances. For an absence
      // from 300 s to 7200 s the rows are 1800, 3600 and 5400; the one due at 7200 is left to the
      // normal loop.
      for (; report < back; report += 1800.0) PrintRow(report);
      for (; sample < back; sample += 60.0) run.samples.push_back(Sample(sample));
      host.manualClock()->AdvanceSeconds(away);
      // Without this shift the bot would decide on every frame after its return until `next` had
      // caught up, one second at a time.
      next += away;
      double left = t;
      // Moves the loop itself on; the next frame starts one dt after the return.
      t = back;
      host.SetFocus(true);
      bot.CameBack(left, t);
    }
  }
  bot.Finish(end);
  // The loop stops short of `end`, so a closing sample is taken there. PlotRuns takes the length
  // of a run from its last sample.
  run.samples.push_back(Sample(end));
  progress.Done();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  run.wallSeconds = wall;
  std::printf("\nfloor  opened after\n");
  for (int bh = 0; bh < 10; ++bh) {
    double t = run.openedAt[0][static_cast<size_t>(bh)];
    std::printf("%5d  %s\n", bh, t < 0 ? "-" : SimClock(t).c_str());
  }
  if (so.details) PrintDetails(run);
  // The speed is game time over wall time: 36000 s played in 40 s reads 900x.
  std::printf("\n%.1f game hours in %.1f s of wall time (%.0fx real time; preferences %s)\n", so.hours, wall,
              wall > 0 ? end / wall : 0.0, so.sqlite ? "in prefs.sqlite" : "in memory");
  std::fflush(stdout);
  // Quit comes before the folder is removed, as the game may still use its save files until then.
  host.Quit();
  if (removeAfter) fs::remove_all(saveDir);
  return 0;
}

// A failure to make the folder is not reported separately: the file then cannot be opened, the
// stream stays failed and the result is false.
bool WriteFile(const std::string& path, const std::string& text) {
  std::error_code ec;
  if (fs::path dir = fs::path(path).parent_path(); !dir.empty()) fs::create_directories(dir, ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// Several archetypes: each plays in a child process of its own (the game's managers are
// process-wide), which hands its run back as JSON.
int RunEach(SimOptions so, const std::vector<BotKind>& kinds, std::vector<SimRun>& runs) {
  // The folder given by the user is kept aside because so.saveDir is overwritten each round;
  // building on it directly would nest one bot's folder in another's.
  std::string base = so.saveDir;
  for (size_t i = 0; i < kinds.size(); ++i) {
    so.bot.kind = kinds[i];
    if (!base.empty()) so.saveDir = (fs::path(base) / BotName(kinds[i])).string();
    // Named before the fork, with the parent's id and the index, so that parent and child agree on
    // the path.
    fs::path result = fs::temp_directory_path() /
                      ("floorguard-sim-" + std::to_string(getpid()) + "-" + std::to_string(i) + ".json");
    std::printf("== %s%s\n", BotName(kinds[i]), so.bot.ads ? " + ads" : "");
    // Text still in the buffer would be copied into the child by fork and printed twice.
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) {
      std::perror("fork");
      return 1;
    }
    if (child == 0) {
      SimRun run;
      int rc = RunOne(so, run);
      if (rc == 0 && !WriteFile(result.string(), SimRunsToJson({run}))) rc = 1;
      // _exit neither flushes stdio nor runs the exit handlers and static destructors inherited
      // from the parent, so the output is flushed by hand.
      std::fflush(stdout);
      _exit(rc);
    }
    int status = 0;
    // Waiting here makes the runs go one after another, which keeps their tables from mixing. A
    // child ended by a signal counts as failed, like one with a non-zero code, and main then stops
    // without writing JSON or a chart.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "the %s run failed\n", BotName(kinds[i]));
      return 1;
    }
    std::ifstream in(result, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::error_code ec;
    // The text is already in memory, so the file goes before parsing and is not left behind when
    // the result is unreadable.
    fs::remove(result, ec);
    SimRun run;
    std::string err;
    if (!SimRunFromJson(text.str(), run, &err)) {
      std::fprintf(stderr, "the %s run's result cannot be read: %s\n", BotName(kinds[i]), err.c_str());
      return 1;
    }
    runs.push_back(std::move(run));
    if (i + 1 < kinds.size()) std::printf("\n");
  }
  return 0;
}

}  // namespace

// Checks everything it can before playing, then gathers runs from files, from one bot in this
// process or from several in child processes, and writes the outputs. The checks after parsing
// return 2 for bad arguments; a failed run, input or output returns 1.
int main(int argc, char** argv) {
  CLI::App cli{"floorguard-sim: bots play the game headless and report the pacing"};
  SimOptions so;
  std::vector<std::string> botNames;
  std::string jsonPath, plotPath;
  std::vector<std::string> fromFiles;
  double plotHours = 0;
  bool quiet = false;
  cli.add_option("--hours", so.hours, "game hours to play")->check(CLI::PositiveNumber);
  // The upper limit of 0.5 keeps at least two frames in each second, so the bot's one decision per
  // second is not held back by the frame step.
  cli.add_option("--dt", so.dt, "frame step in seconds (default 0.1)")->check(CLI::Range(0.005, 0.5));
  cli.add_option("--seed", so.seed, "random seed");
  cli.add_option("--save-dir", so.saveDir, "save folder (default: a fresh temporary one; one folder per bot inside)");
  cli.add_option("--bot", botNames, "archetype: steady, prestige or idle (several: comma separated or repeated)")
      ->delimiter(',');
  cli.add_flag("--sqlite", so.sqlite, "keep the preferences in prefs.sqlite in the save folder (default: in memory)");
  cli.add_flag("--ads", so.bot.ads, "the bots watch every rewarded ad they are offered");
  cli.add_option("--idle-every", so.bot.idleEveryHours, "idle bot: hours from one session to the next (default 2)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--idle-session", so.bot.idleSessionMinutes, "idle bot: minutes of one session (default 5)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--json", jsonPath, "write the time series and events of every run to FILE");
  cli.add_option("--plot", plotPath, "draw money and income of every run into FILE.png");
  cli.add_option("--plot-hours", plotHours, "draw only the first H hours (default: the whole run)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--from", fromFiles, "play nothing: read the runs of earlier --json files (repeatable) to draw them")
      ->check(CLI::ExistingFile);
  cli.add_flag("--details", so.details, "also print world 2, purchases, resets and the first hour's longest waits");
  cli.add_flag("--quiet", quiet, "no progress line on stderr");
  cli.add_flag("--drawn", so.drawn,
               "also do what only shows (effects, animations, floor panels), as a drawn game does: slower, "
               "and it plays exactly the same game");
  CLI11_PARSE(cli, argc, argv);
  so.progress = !quiet;

  std::vector<BotKind> kinds;
  for (const std::string& name : botNames) {
    BotKind k;
    if (!ParseBotKind(name, k)) {
      std::fprintf(stderr, "--bot must be steady, prestige or idle, got \"%s\"\n", name.c_str());
      return 2;
    }
    kinds.push_back(k);
  }
  if (kinds.empty()) kinds.push_back(BotKind::Steady);
  // Compared in seconds: the defaults give 5 * 60 = 300 against 2 * 3600 = 7200. Equal lengths are
  // refused too, as no time away would remain.
  if (so.bot.idleSessionMinutes * 60.0 >= so.bot.idleEveryHours * 3600.0) {
    std::fprintf(stderr, "--idle-session must be shorter than --idle-every\n");
    return 2;
  }
  // Check the output paths before hours of play, not after.
  for (const std::string* path : {&jsonPath, &plotPath}) {
    if (path->empty()) continue;
    std::error_code ec;
    fs::path dir = fs::path(*path).parent_path();
    // create_directories also returns false when the folder already exists, so is_directory
    // decides whether that is a failure.
    if (!dir.empty() && !fs::create_directories(dir, ec) && !fs::is_directory(dir)) {
      std::fprintf(stderr, "cannot make the folder %s: %s\n", dir.string().c_str(), ec.message().c_str());
      return 2;
    }
  }

  std::vector<SimRun> runs;
  if (!fromFiles.empty()) {
    if (!botNames.empty()) {
      std::fprintf(stderr, "--from draws earlier runs: it takes no --bot\n");
      return 2;
    }
    for (const std::string& file : fromFiles) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      std::string err;
      nlohmann::json doc;
      try {
        doc = nlohmann::json::parse(text.str());
      } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), ex.what());
        return 1;
      }
      if (!doc.contains("runs") || !doc["runs"].is_array()) {
        std::fprintf(stderr, "%s: no \"runs\" list (not written by --json?)\n", file.c_str());
        return 1;
      }
      // SimRunFromJson takes one run at a time, so the list is unpacked here and each entry is
      // turned back into text for it.
      for (const auto& one : doc["runs"]) {
        SimRun run;
        if (!SimRunFromJson(one.dump(), run, &err)) {
          std::fprintf(stderr, "%s: %s\n", file.c_str(), err.c_str());
          return 1;
        }
        runs.push_back(std::move(run));
      }
    }
  } else if (kinds.size() == 1) {
    so.bot.kind = kinds[0];
    SimRun run;
    if (int rc = RunOne(so, run)) return rc;
    runs.push_back(std::move(run));
  } else if (int rc = RunEach(so, kinds, runs)) {
    return rc;
  }
  // The JSON is written before the chart, so a failed drawing does not lose the data. With --from
  // this joins the runs of several files into one.
  if (!jsonPath.empty() && !WriteFile(jsonPath, SimRunsToJson(runs))) {
    std::fprintf(stderr, "cannot write %s\n", jsonPath.c_str());
    return 1;
  }
  if (!plotPath.empty()) {
    std::string err;
    if (!PlotRuns(runs, plotPath, plotHours, &err)) {
      std::fprintf(stderr, "--plot: %s\n", err.c_str());
      return 1;
    }
  }
  return 0;
}
