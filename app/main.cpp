// floorguard: the game. A window where a display exists; --headless runs it without one.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/host/GameHost.h"
#include "engine/log/Log.h"

int main(int argc, char** argv) {
  CLI::App cli{"Floorguard, an idle defence game"};
  bool headless = false;
  double seconds = 10.0;
  float dt = 1.f / 60.f;
  std::string saveDir;
  uint64_t seed = 0;
  cli.add_flag("--headless", headless, "run without a window");
  cli.add_option("--seconds", seconds, "game seconds to run headless")->check(CLI::NonNegativeNumber);
  cli.add_option("--dt", dt, "frame step in seconds")->check(CLI::PositiveNumber);
  cli.add_option("--save-dir", saveDir, "folder of the saved game and the log");
  cli.add_option("--seed", seed, "random seed (0: from the clock)");
  CLI11_PARSE(cli, argc, argv);

  GameOptions options;
  options.saveDir = saveDir;
  options.seed = seed;
  options.manualClock = headless;
  GameHost host(options);
  if (!host.Start()) return 1;
  // The window front end joins here; until then every run is headless.
  host.RunSeconds(seconds, dt);
  host.Quit();
  return 0;
}
