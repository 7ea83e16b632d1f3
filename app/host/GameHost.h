#pragma once
// Everything an executable needs to run the game: the save folder, log file, preference store,
// clocks and seed, the start scene, and the frame loop. The window front end, the headless runner
// and the simulator all drive the game through this one host.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class BackupSchedule;
class PrefsStore;
class Scene;
class ManualClock;
class UiInput;
}  // namespace eng

struct GameOptions {
  std::string saveDir;                // empty: the platform's user data folder
  uint64_t seed = 0;                  // 0: from the clock
  std::optional<int64_t> nowSeconds;  // fixes the UTC clock start (headless); empty: real time
  bool manualClock = false;           // the UTC clock advances with the frames (headless runs)
  int width = 540;
  int height = 960;
  bool sizeGiven = false;  // --size was on the command line: it beats the window's remembered size
  bool logToStderr = true;
  std::string language;  // "en" or "zh" for this run (not stored); empty: the stored choice or the locale
  // The preferences live in memory only (no prefs.sqlite, no backups): for tools such as the
  // simulator, whose play is nobody's saved game.
  bool memoryStore = false;
  // No frame of this run is ever drawn (the simulator): work that only places things on the
  // screen is skipped.
  bool screenless = false;
  // Values written to the preference store before the game starts (the runner's --set).
  struct Preset {
    std::string key;
    enum class Type { Int, Float, String } type = Type::String;
    std::string value;
  };
  std::vector<Preset> presets;
};

// Parses "KEY=TYPE:VALUE" (TYPE int, float or string); returns an error text, empty on success.
std::string ParsePreset(const std::string& text, GameOptions::Preset& out);

class GameHost {
 public:
  explicit GameHost(GameOptions options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  // Sets up the services and builds the start scene (Launch wakes here). Returns false with an
  // error line when the save folder cannot be used, another game holds it (saveFolderInUse) or the
  // assets folder is missing.
  bool Start();
  // Only the save folder, the log and the store, for the save tools of the command line (no scene,
  // no backups of its own). Start does this first.
  bool OpenSave(bool takeBackups = false);
  // One frame of dt seconds (the manual UTC clock moves along).
  void Step(float dt);
  // Runs frames of dt for the given game seconds.
  void RunSeconds(double seconds, float dt);
  void SetFocus(bool hasFocus);
  // The application quits: its quit hook runs. Idempotent.
  void Quit();
  bool quit() const { return quit_; }
  // Start refused because another process runs a game on the same save folder.
  bool saveFolderInUse() const { return saveFolderInUse_; }
  // Whether progress is currently not reaching the save file (kept in memory, or writes refused).
  bool savingPaused() const { return savingPaused_; }

  eng::Scene& scene() { return *scene_; }
  eng::ManualClock* manualClock() { return manualClock_.get(); }
  // Pointer input of the game's UI (the window's mouse and the runner's taps go through it).
  eng::UiInput& uiInput() { return *uiInput_; }
  const std::string& saveDir() const { return options_.saveDir; }
  const GameOptions& options() const { return options_; }
  // The backups of the saved game (null when the store is not a file, e.g. it fell back to memory).
  eng::BackupSchedule* backups() { return backups_.get(); }

  // The platform's user data folder for the game ($XDG_DATA_HOME/floorguard or ~/.local/share/floorguard).
  static std::string DefaultSaveDir();

 private:
  bool OpenStore(bool takeBackups);
  void UpdateSaveWarning();
  void BuildStartScene();
  GameOptions options_;
  std::unique_ptr<eng::Scene> scene_;
  std::unique_ptr<eng::UiInput> uiInput_;
  std::shared_ptr<eng::ManualClock> manualClock_;
  std::shared_ptr<eng::PrefsStore> store_;
  std::unique_ptr<eng::BackupSchedule> backups_;
  bool saveOpen_ = false;
  bool started_ = false;
  bool saveFolderInUse_ = false;
  bool savingPaused_ = false;
  bool quit_ = false;
};
