// floorguard: the game. A window where a display exists; --headless runs it without one, either for
// --seconds of game time or driven by a --script (the scenario runner).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/host/GameHost.h"
#include "app/host/ScenarioRunner.h"
#include "app/sim/SimDemo.h"
#include "engine/log/Log.h"
#include "engine/prefs/Backup.h"
#include "flow/SaveTools.h"
#include "engine/time/Time.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"
#ifdef FG_HAVE_SDL
#include "engine/anim/AudioBackend.h"
#include "engine/platform/sdl/MixerAudio.h"
#include "engine/platform/sdl/SdlApp.h"
#endif
#include "sdk/SDKServices.h"
#include "base/GameSettings.h"
#include "ui/UiAdOverlay.h"
#include "ui/screens/DesktopKeys.h"

namespace {

// The desktop game: an SDL window over the same scene the headless runs use.
int RunWindow(GameHost& host, const GameOptions& options, const std::string& screenshot, double quitAfter,
              const std::string& audioOut) {
#ifdef FG_HAVE_SDL
  eng::SdlApp app;
  eng::SdlAppConfig config;
  config.width = options.width;
  config.height = options.height;
  config.audioOut = audioOut;
  // The window comes back where the player left it, unless a size was asked for.
  if (auto place = GameSettings::Instance()->windowPlace(); place && !options.sizeGiven) {
    config.x = place->x;
    config.y = place->y;
    config.width = place->w;
    config.height = place->h;
  }
  if (!app.Open(config)) {
    eng::Log::Error("No window could be opened (no display?): run with --headless for the demo");
    return 1;
  }
  app.SetUiInput(&host.uiInput());
  // Ads play on screen in the window: the player watches or skips them.
  SDKServices::Instance()->SetOverlayPresenter(std::make_shared<UiAdOverlay>());
  app.onFocus = [&](bool focus) { host.SetFocus(focus); };
  app.onKey = [](const std::string& key) { DesktopKeys::Press(key); };
  app.onPlace = [](int x, int y, int w, int h) { GameSettings::Instance()->SetWindowPlace({x, y, w, h}); };
  app.onQuit = [&] { app.RequestQuit(); };
  app.onEscape = [] {
    // Esc closes the newest window, never the main screen and its top bar.
    BaseWindow* top = WindowMgr::Instance()->TopWindow();
    if (top && top->windowName() != "MainWindow" && top->windowName() != "TopDataWindow") top->CloseWindow();
  };
  bool shot = false;
  app.Run(host.scene(), [&](float frameDt) {
    // A frame that took long (a dragged window, a debugger) counts as at most a tenth of a second.
    host.Step(frameDt > 0.1f ? 0.1f : frameDt);
    double t = eng::Time::realtimeSinceStartup();
    double shotAt = quitAfter > 0 ? std::min(2.0, quitAfter * 0.8) : 2.0;
    if (!screenshot.empty() && !shot && t > shotAt) shot = app.SaveScreenshot(host.scene(), screenshot);
    if (quitAfter > 0 && t >= quitAfter) return false;
    return !host.quit();
  });
  host.Quit();
  app.Close();
  return 0;
#else
  (void)host;
  (void)options;
  (void)screenshot;
  (void)quitAfter;
  (void)audioOut;
  eng::Log::Error("This build has no window front end: run with --headless");
  return 1;
#endif
}

// --export-save / --import-save: the save folder's store only, no game. Exit 2 on a bad file.
int RunSaveTool(const std::string& saveDir, const std::string& exportPath, const std::string& importPath) {
  GameOptions options;
  options.saveDir = saveDir;
  options.logToStderr = false;  // the log file has the details; the outcome is printed here
  GameHost host(options);
  if (!host.OpenSave()) {
    std::fprintf(stderr,
                 host.saveFolderInUse() ? "A game is running on the save folder %s: close it first\n"
                                        : "Cannot use the save folder %s\n",
                 host.saveDir().c_str());
    return 1;
  }
  if (auto restored = eng::LastRestoreReport()) {
    std::fprintf(stderr, "The saved game was damaged and moved to %s; %s\n", restored->movedAsideTo.c_str(),
                 restored->backup ? ("restored the backup " + restored->backup->path).c_str()
                                  : "there was no good backup: the store is empty");
  }
  SaveTools::Result r = exportPath.empty() ? SaveTools::Import(importPath) : SaveTools::Export(exportPath);
  std::fprintf(r.ok() ? stdout : stderr, "%s\n", r.message.c_str());
  return r.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Floorguard, an idle defence game"};
  bool headless = false;
  bool verbose = false;
  double seconds = 10.0;
  float dt = 1.f / 60.f;
  std::string saveDir, script, screenshot, audioOut, language, size = "540x960";
  uint64_t seed = 0;
  int64_t now = 0;
  std::vector<std::string> sets;
  cli.add_flag("--headless", headless, "run without a window (also: no display found)");
  cli.add_flag("--verbose", verbose, "headless demo: the engine's information lines on the console too");
  auto* secondsOpt =
      cli.add_option("--seconds", seconds, "game seconds to run (headless; with a window: quit after that long)")
          ->check(CLI::NonNegativeNumber);
  cli.add_option("--dt", dt, "frame step in seconds (default 1/60)")->check(CLI::PositiveNumber);
  cli.add_option("--save-dir", saveDir, "folder of the saved game and the log");
  cli.add_option("--seed", seed, "random seed (0: from the clock)");
  auto* nowOpt = cli.add_option("--now", now, "UTC clock start, seconds since 1970 (headless)");
  cli.add_option("--script", script, "scenario script to run (headless)");
  cli.add_option("--screenshot", screenshot, "PNG written at the end");
  cli.add_option("--lang", language, "language of this run: en or zh (default: the one chosen in the settings, else the system's)")
      ->check(CLI::IsMember({"en", "zh"}));
  cli.add_option("--audio-out", audioOut, "WAV file that gets everything the mixer plays");
  auto* sizeOpt = cli.add_option("--size", size, "screen size WxH (default 540x960; with a window: the last size)");
  cli.add_option("--set", sets, "KEY=TYPE:VALUE written to the store before the game starts (repeatable)");
  std::string exportSave, importSave;
  auto* exportOpt = cli.add_option("--export-save", exportSave, "write the saved game to FILE (JSON) and exit");
  auto* importOpt =
      cli.add_option("--import-save", importSave, "check FILE, back up the saved game, replace it with FILE and exit");
  exportOpt->excludes(importOpt);
  CLI11_PARSE(cli, argc, argv);

  if (*exportOpt || *importOpt) return RunSaveTool(saveDir, exportSave, importSave);

  // Without a display there is no window: run the headless demo instead.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!headless && script.empty() && !(display && *display) && !(wayland && *wayland)) {
    std::fprintf(stderr, "No display found: running headless for %g seconds\n", seconds);
    headless = true;
  }

  // The headless demo: a bot plays a fresh game. Without a save folder of its own it keeps the
  // preferences in memory, so that it never plays on (or writes over) the player's saved game.
  const bool demo = headless && script.empty();
  GameOptions options;
  options.saveDir = saveDir;
  options.memoryStore = demo && saveDir.empty();
  options.seed = seed;
  options.language = language;
  options.sizeGiven = sizeOpt->count() > 0;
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
#ifdef FG_HAVE_SDL
  // Headless, the sound is mixed in step with the game's frames, with no device at all.
  std::shared_ptr<eng::MixerAudio> recorder;
  if (!audioOut.empty() && (headless || !script.empty())) {
    recorder = std::make_shared<eng::MixerAudio>();
    if (!recorder->OpenRecorder(audioOut)) {
      std::fprintf(stderr, "cannot record the sound to %s\n", audioOut.c_str());
      return 2;
    }
    eng::AudioBackend::Set(recorder);
  }
#else
  if (!audioOut.empty()) {
    std::fprintf(stderr, "This build has no mixer: --audio-out is not available\n");
    return 2;
  }
#endif
  std::ifstream in;
  std::unique_ptr<ScenarioRunner> runner;
  if (!script.empty()) {
    if (std::string err = OpenScriptFile(script, in); !err.empty()) {
      std::fprintf(stderr, "%s\n", err.c_str());
      return 1;
    }
    // Made before the start so that its `log` command sees the start-up lines too.
    runner = std::make_unique<ScenarioRunner>(host, std::cout, dt);
  }
  // The demo's console shows the play; the information lines go to the log file only.
  if (demo) eng::Log::SetStderrLevel(verbose ? eng::LogLevel::Info : eng::LogLevel::Warning);
  if (!host.Start()) {
#ifdef FG_HAVE_SDL
    if (host.saveFolderInUse() && !headless)
      eng::SdlApp::ShowError("Floorguard", "Floorguard is already running on the save folder " + host.saveDir() +
                                               ".\nOnly one game can use a save folder at a time.");
#endif
    return 1;
  }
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
  } else if (headless) {
    std::string shot = screenshot.empty() ? (std::filesystem::path(host.saveDir()) / "demo.png").string() : screenshot;
    rc = RunDemo(host, seconds, dt, shot, std::cout);
  } else {
    rc = RunWindow(host, options, screenshot, *secondsOpt ? seconds : 0.0, audioOut);
  }
  host.Quit();
#ifdef FG_HAVE_SDL
  if (recorder) {
    eng::AudioBackend::Set(nullptr);
    recorder->Close();
  }
#endif
  return rc;
}
