// floorguard-sim: plays the game headless with a simple bot, at many times real speed, and reports
// the pacing: when each floor opened and what the building earned. The bot plays like a steady
// player without ads, boosts or offline time: it collects every second and buys whatever adds the
// most income per coin (a level-up, or the next floor), saving up when that is not affordable yet.
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/host/GameHost.h"
#include "base/AcNumMgr.h"
#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "battle/RoadLockUI.h"
#include "battle/RoadMgr.h"
#include "battle/RoadUI.h"
#include "engine/time/Time.h"
#include "flow/LevelMgr.h"
#include "progression/CurrencyMgr.h"
#include "ui/WindowMgr.h"
#include "ui/screens/NewFloorWindow.h"

namespace {

std::string Clock(double s) {
  int t = static_cast<int>(s);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%dh %02dm %02ds", t / 3600, t / 60 % 60, t % 60);
  return buf;
}

// One decision of the bot: buys at most one thing.
void Play(double now, std::vector<double>& openedAt) {
  CurrencyMgr* money = CurrencyMgr::Instance();
  money->MoneyTempToTrue();
  if (WindowMgr::Instance()->IsOpen("NewFloorWindow")) NewFloorWindow::CloseThis();
  RoadMgr* roads = RoadMgr::Instance();
  CulMgr* cul = CulMgr::Instance();
  int world = LevelMgr::Instance()->GameLv();
  for (int bh = 0; bh <= roads->m_RoadFLV && bh < 10; ++bh)
    if (openedAt[static_cast<size_t>(bh)] < 0) openedAt[static_cast<size_t>(bh)] = now;

  double bestValue = 0;
  std::function<void()> bestBuy;
  double bestPrice = 0;
  int next = roads->m_RoadFLV + 1;
  if (next < 10) {
    RoadControl* rc = roads->Current() ? roads->Current()->GetControl(next) : nullptr;
    if (rc && rc->roadLockUI) {
      RoadLockUI* lock = rc->roadLockUI.get();
      double price = cul->GetRoadUnLockMoney(next);
      double gain = cul->GetSecondsProfit(next, 1, 0, world);
      if (lock->IsTimeLock && lock->LockTimeEnd() == TimeLockCdt::Diamond) {
        // The permit's countdown runs: nothing to buy for this floor until it ends.
      } else {
        // A free floor (the first one) is always the best buy.
        bestValue = price > 0 ? gain / price : 1e300;
        bestPrice = price;
        if (lock->IsTimeLock && lock->LockTimeEnd() == TimeLockCdt::Money)
          bestBuy = [lock] { lock->OnTimeLockPreClick(); };
        else
          bestBuy = [lock] { lock->OnLockClick(); };
      }
    }
  }
  for (int bh = 0; bh <= roads->m_RoadFLV && bh < 10; ++bh) {
    RoadControl* rc = roads->Current() ? roads->Current()->GetControl(bh) : nullptr;
    if (!rc || !rc->roadUI || rc->RoadLV() >= 25) continue;
    int lv = rc->RoadLV(), reset = rc->ReSet();
    double price = cul->GetRoadLvMoney(bh, lv, reset);
    double gain = cul->GetSecondsProfit(bh, lv + 1, reset, world) - cul->GetSecondsProfit(bh, lv, reset, world);
    if (price > 0 && gain / price > bestValue) {
      bestValue = gain / price;
      bestPrice = price;
      RoadUI* ui = rc->roadUI.get();
      bestBuy = [ui] { ui->OnUpGradeClick(); };
    }
  }
  if (bestBuy && money->Money() >= bestPrice) bestBuy();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"floorguard-sim: a bot plays the game headless and reports the pacing"};
  double hours = 10;
  float dt = 0.1f;
  uint64_t seed = 1;
  std::string saveDir;
  bool sqlite = false;
  cli.add_option("--hours", hours, "game hours to play")->check(CLI::PositiveNumber);
  cli.add_option("--dt", dt, "frame step in seconds (default 0.1)")->check(CLI::Range(0.005, 0.5));
  cli.add_option("--seed", seed, "random seed");
  cli.add_option("--save-dir", saveDir, "save folder (default: a fresh temporary one)");
  cli.add_flag("--sqlite", sqlite, "keep the preferences in prefs.sqlite in the save folder (default: in memory)");
  CLI11_PARSE(cli, argc, argv);

  bool removeAfter = saveDir.empty();
  if (saveDir.empty()) {
    saveDir = (std::filesystem::temp_directory_path() / ("floorguard-sim-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(saveDir);
  }
  GameOptions o;
  o.saveDir = saveDir;
  o.seed = seed;
  o.nowSeconds = 1797984000;
  o.manualClock = true;
  o.logToStderr = false;
  o.memoryStore = !sqlite;
  GameHost host(o);
  if (!host.Start()) return 1;
  std::vector<double> openedAt(10, -1.0);
  auto wall0 = std::chrono::steady_clock::now();
  double next = 0, report = 0;
  const double end = hours * 3600.0;
  std::printf("%-14s %-12s %-12s %s\n", "game time", "money", "income/s", "floors open");
  for (double t = 0; t < end; t += dt) {
    host.Step(dt);
    if (t >= next) {
      Play(t, openedAt);
      next += 1.0;
    }
    if (t >= report) {
      int open = RoadMgr::Instance()->m_RoadFLV + 1;
      std::printf("%-14s %-12s %-12s %d\n", Clock(t).c_str(),
                  AcNumMgr::ACNum(CurrencyMgr::Instance()->Money(), false, 3).c_str(),
                  AcNumMgr::ACNum(CulMgr::Instance()->GetAllIncome(1), false, 3).c_str(), open);
      report += 1800.0;
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  std::printf("\nfloor  opened after\n");
  for (int bh = 0; bh < 10; ++bh)
    std::printf("%5d  %s\n", bh,
                openedAt[static_cast<size_t>(bh)] < 0 ? "-" : Clock(openedAt[static_cast<size_t>(bh)]).c_str());
  std::printf("\n%.1f game hours in %.1f s of wall time (%.0fx real time; preferences %s)\n", hours, wall,
              wall > 0 ? end / wall : 0.0, sqlite ? "in prefs.sqlite" : "in memory");
  host.Quit();
  if (removeAfter) std::filesystem::remove_all(saveDir);
  return 0;
}
