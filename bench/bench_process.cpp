// Whole-program figures, each a fresh process as a player or a tool starts it: the headless start
// to the first frame, the same with a screenshot, an hour of the simulator, and the window idling
// at the main screen under a virtual display (Xvfb). The time of an iteration is the child's CPU
// time (user + system: steadier than the wall clock on a shared machine); counters add the wall
// time, the peak resident memory and, for the window, the share of one core it used.
//
// The programs are taken from FG_BENCH_BIN_DIR when set (tools/bench-compare points it at another
// build), else from this build's app/ folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string BinDir() {
  if (const char* d = std::getenv("FG_BENCH_BIN_DIR"); d && *d) return d;
  return FG_BENCH_DEFAULT_BIN_DIR;
}

struct ChildRun {
  bool ok = false;
  double cpuSeconds = 0;
  double wallSeconds = 0;
  double peakRssMb = 0;
};

// Runs argv with extra environment entries, its output thrown away; waits for it.
ChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  ChildRun r;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) return r;
  if (pid == 0) {
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid) return r;
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.cpuSeconds = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                 static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
  r.peakRssMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

std::string FreshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("floorguard-bench-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d.string();
}

// The runs of one benchmark: each run's CPU time is the iteration's time.
struct Tally {
  double cpu = 0, wall = 0, rss = 0;
  int runs = 0;
  // False (the benchmark stopped with an error naming what) when the run failed.
  bool Add(benchmark::State& state, const ChildRun& r, const std::string& what) {
    if (!r.ok) {
      state.SkipWithError((what + " did not run").c_str());
      return false;
    }
    state.SetIterationTime(r.cpuSeconds);
    cpu += r.cpuSeconds;
    wall += r.wallSeconds;
    rss = std::max(rss, r.peakRssMb);
    ++runs;
    return true;
  }
  void Report(benchmark::State& state) const {
    state.counters["wall_ms"] = runs ? wall * 1e3 / runs : 0;
    state.counters["peak_rss_mb"] = rss;
  }
};

void HeadlessStart(benchmark::State& state, bool screenshot) {
  const std::string exe = BinDir() + "/floorguard";
  const std::string dir = FreshDir(screenshot ? "shot" : "start");
  {
    // One frame through the scenario runner, which takes the screenshot at the end.
    std::FILE* f = std::fopen((dir + "/one-frame.fgs").c_str(), "w");
    if (f) {
      std::fputs("wait 0.016\n", f);
      std::fclose(f);
    }
  }
  Tally tally;
  for (auto _ : state) {
    // A fresh save folder each time: the start of a first game.
    fs::remove_all(dir + "/save");
    std::vector<std::string> argv = {exe,     "--headless", "--script",   dir + "/one-frame.fgs",
                                     "--dt",  "0.016",      "--seed",     "7",
                                     "--now", "1798070400", "--save-dir", dir + "/save"};
    if (screenshot) {
      argv.push_back("--screenshot");
      argv.push_back(dir + "/shot.png");
    }
    ChildRun r = RunChild(argv);
    if (!tally.Add(state, r, "the game " + exe)) break;
  }
  tally.Report(state);
  fs::remove_all(dir);
}

void BM_HeadlessStartToFirstFrame(benchmark::State& state) { HeadlessStart(state, false); }
BENCHMARK(BM_HeadlessStartToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_HeadlessStartWithScreenshot(benchmark::State& state) { HeadlessStart(state, true); }
BENCHMARK(BM_HeadlessStartWithScreenshot)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// One game hour of the simulator (frames of 0.1 s, the bot deciding every second).
void BM_SimulatorGameHour(benchmark::State& state) {
  const std::string exe = BinDir() + "/floorguard-sim";
  Tally tally;
  for (auto _ : state) {
    ChildRun r = RunChild({exe, "--hours", "1", "--seed", "1"});
    if (!tally.Add(state, r, "the simulator " + exe)) break;
  }
  tally.Report(state);
  state.counters["x_real_time"] = tally.cpu > 0 ? 3600.0 * tally.runs / tally.cpu : 0;
}
BENCHMARK(BM_SimulatorGameHour)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The window idling at the main screen for a few seconds on a virtual display of its own.
void BM_WindowIdleMainScreen(benchmark::State& state) {
  const std::string exe = BinDir() + "/floorguard";
  const double seconds = 8;
  const std::string dir = FreshDir("window");
  Tally tally;
  for (auto _ : state) {
    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    if (pipe(fds) != 0) break;
    pid_t xvfb = fork();
    if (xvfb == 0) {
      close(fds[0]);
      int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, 1);
      dup2(devnull, 2);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "540x960x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string display;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
    close(fds[0]);
    if (xvfb < 0 || display.empty()) {
      if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
      }
      state.SkipWithError("Xvfb could not be started");
      break;
    }
    fs::remove_all(dir + "/save");
    ChildRun r = RunChild({exe, "--seconds", std::to_string(seconds), "--seed", "7", "--save-dir", dir + "/save"},
                          {"DISPLAY=:" + display, "SDL_AUDIODRIVER=dummy"});
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    if (!tally.Add(state, r, "the window " + exe)) break;
  }
  tally.Report(state);
  state.counters["cpu_percent"] = tally.wall > 0 ? 100.0 * tally.cpu / tally.wall : 0;
  fs::remove_all(dir);
}
BENCHMARK(BM_WindowIdleMainScreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
