// libFuzzer target: any text as a runner script, run against one live game (the whole game,
// headless, in a save folder of its own). Commands that touch files outside the game (screenshot)
// or end it (quit) are left out, and so are long waits and drags, which only cost time.
#include <stdlib.h>

#include <cmath>
#include <sstream>

#include "app/host/GameHost.h"
#include "app/host/ScenarioRunner.h"
#include "fuzz/FuzzSupport.h"

namespace {

GameHost& Host() {
  static GameHost* host = [] {
    fuzz::StartOnce();
    char pattern[] = "/tmp/fg_fuzz_script.XXXXXX";
    const char* made = mkdtemp(pattern);
    GameOptions o;
    o.saveDir = made ? made : "/tmp/fg_fuzz_script";
    o.seed = 7;
    o.nowSeconds = 1798070400;
    o.logToStderr = false;
    auto* h = new GameHost(o);
    if (!h->Start()) abort();
    return h;
  }();
  return *host;
}

// Whether a line would only spend time: a wait or drag of more than a few seconds.
bool Slow(const std::string& line) {
  std::vector<std::string> words = SplitWords(line);
  bool timed = false;
  for (const std::string& w : words) {
    if (w == "wait" || w == "drag") timed = true;
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    if (timed && end != w.c_str() && !(std::fabs(v) <= 5.0)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameHost& host = Host();
  std::ostringstream out;
  ScenarioRunner runner(host, out, 1.f / 30.f);
  auto none = [](ScenarioRunner::Context&, const std::vector<std::string>&, std::string_view) { return std::string(); };
  runner.AddCommand("screenshot", none);
  runner.AddCommand("quit", none);
  std::string script;
  std::istringstream in(std::string(fuzz::Text(data, size)));
  for (std::string line; std::getline(in, line);)
    if (!Slow(line)) script += line + "\n";
  std::istringstream filtered(script);
  runner.RunScript(filtered, "fuzz.fgs");
  return 0;
}
