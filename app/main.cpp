// floorguard: the game. A window where a display exists; --headless runs it without one, either for
// --seconds of game time or driven by a --script (the scenario runner).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/host/GameHost.h"
#include "app/host/ScenarioRunner.h"
#include "engine/log/Log.h"

int main(int argc, char** argv) {
  CLI::App cli{"Floorguard, an idle defence game"};
  bool headless = false;
  double seconds = 10.0;
  float dt = 1.f / 60.f;
  std::string saveDir, script, screenshot, size = "540x960";
  uint64_t seed = 0;
  int64_t now = 0;
  std::vector<std::string> sets;
  cli.add_flag("--headless", headless, "run without a window");
  cli.add_option("--seconds", seconds, "game seconds to run (headless, without a script)")->check(CLI::NonNegativeNumber);
  cli.add_option("--dt", dt, "frame step in seconds (default 1/60)")->check(CLI::PositiveNumber);
  cli.add_option("--save-dir", saveDir, "folder of the saved game and the log");
  cli.add_option("--seed", seed, "random seed (0: from the clock)");
  auto* nowOpt = cli.add_option("--now", now, "UTC clock start, seconds since 1970 (headless)");
  cli.add_option("--script", script, "scenario script to run (headless)");
  cli.add_option("--screenshot", screenshot, "PNG written at the end");
  cli.add_option("--size", size, "screen size WxH (default 540x960)");
  cli.add_option("--set", sets, "KEY=TYPE:VALUE written to the store before the game starts (repeatable)");
  CLI11_PARSE(cli, argc, argv);

  GameOptions options;
  options.saveDir = saveDir;
  options.seed = seed;
  options.manualClock = headless || !script.empty();
  if (*nowOpt) options.nowSeconds = now;
  if (std::sscanf(size.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width < 64 ||
      options.height < 64 || options.width > 8192 || options.height > 8192) {
    std::fprintf(stderr, "--size must be WxH between 64 and 8192, got %s\n", size.c_str());
    return 2;
  }
  for (auto& s : sets) {
    GameOptions::Preset p;
    std::string err = ParsePreset(s, p);
    if (!err.empty()) {
      std::fprintf(stderr, "%s\n", err.c_str());
      return 2;
    }
    options.presets.push_back(p);
  }

  GameHost host(options);
  std::ifstream in;
  std::unique_ptr<ScenarioRunner> runner;
  if (!script.empty()) {
    in.open(script);
    if (!in) {
      std::fprintf(stderr, "cannot read the script %s\n", script.c_str());
      return 2;
    }
    // Made before the start so that its `log` command sees the start-up lines too.
    runner = std::make_unique<ScenarioRunner>(host, std::cout, dt);
  }
  if (!host.Start()) return 1;
  int rc = 0;
  if (runner) {
    rc = runner->RunScript(in, script);
    if (rc == 0 && !screenshot.empty()) {
      std::string err = runner->RunLine("screenshot " + screenshot);
      if (!err.empty()) {
        std::cout << err << std::endl;
        rc = 1;
      }
    }
  } else {
    // The window front end joins here; until then every run is headless.
    host.RunSeconds(seconds, dt);
  }
  host.Quit();
  return rc;
}
