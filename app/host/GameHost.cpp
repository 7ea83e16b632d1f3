/*
 * Sets up the services the game shares across the process, builds the start scene and runs it
 * frame by frame. Start goes through OpenSave, which prepares the folder, log, clock, seed and
 * screen size and ends with OpenStore; presets, settings, ads and the scene come after it. Step
 * does nothing until Start has succeeded, and nothing again after Quit. Because the log, clock,
 * random seed and preference store are process-wide, a second live host would replace those of the
 * first. The destructor takes the parts down so that users go before what they use.
 */
#include "app/host/GameHost.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "base/GameSettings.h"
#include "battle/BattleLinks.h"
#include "engine/anim/AudioBackend.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Backup.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/RetryingPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/UiInput.h"
#include "flow/GameLayers.h"
#include "flow/Launch.h"
#include "flow/SaveTools.h"
#include "sdk/QelSDKBundleBehaviour.h"
#include "sdk/SDKBundle.h"
#include "sdk/SDKServices.h"
#include "sdk/sim/AdOverlayPresenter.h"
#include "ui/SaveWarning.h"
#include "ui/SaveNotice.h"
#include "ui/UIRootTwoD.h"

namespace fs = std::filesystem;

// An unset variable and an empty one are both passed over. XDG_DATA_HOME=/data gives
// /data/floorguard; with neither variable usable the saves go to save/ under the current folder.
std::string GameHost::DefaultSaveDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "floorguard").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "floorguard").string();
  return (fs::current_path() / "save").string();
}

// Only keeps the options; no folder, log or store is touched until OpenSave or Start.
GameHost::GameHost(GameOptions options) : options_(std::move(options)) {}

// uiInput_ was built on the scene, so it goes first. The scene goes while the store is still in
// place, and backups_ goes before store_ because it refers to the store object without owning it.
GameHost::~GameHost() {
  uiInput_.reset();
  scene_.reset();
  if (started_) BattleLinks::SetScreenless(false);
  backups_.reset();
  // The save file is let go with the host (its lock with it), so that another host may open it.
  if (store_ && &eng::Prefs::Store() == store_.get()) eng::Prefs::SetStore(std::make_shared<eng::MemoryPrefs>());
  store_.reset();
  eng::Log::SetFile("");
}

// Sets saveOpen_ only when everything has worked, so a failed call can be repeated, while a call
// after success returns at once and ignores takeBackups.
bool GameHost::OpenSave(bool takeBackups) {
  if (saveOpen_) return true;
  GameLayers::RegisterAll();
  if (options_.saveDir.empty()) options_.saveDir = DefaultSaveDir();
  std::error_code ec;
  fs::create_directories(options_.saveDir, ec);
  if (ec || !fs::is_directory(options_.saveDir)) {
    eng::Log::Error("Cannot use the save folder " + options_.saveDir + ": " + ec.message());
    return false;
  }
  eng::Log::SetStderr(options_.logToStderr);
  // With the error code overload, a path that cannot be examined counts as missing instead of
  // throwing.
  if (!fs::is_directory(eng::Resources::Root(), ec)) {
    eng::Log::Error("The game's assets folder " + eng::Resources::Root() +
                    " is missing (FG_ASSET_DIR names the folder holding ui/, refdata/, scenes/ ...)");
    return false;
  }
  // Playing without a log file is allowed, so this failure is only a warning, unlike the two
  // above.
  if (!eng::Log::SetFile((fs::path(options_.saveDir) / "floorguard.log").string()))
    eng::Log::Warning("Cannot open the log file in " + options_.saveDir);

  // A given nowSeconds turns the manual clock on even when manualClock is false. It is optional,
  // so 0 is a real start time and not "unset". The clock is set in both branches because an
  // earlier host may have installed its own.
  if (options_.manualClock || options_.nowSeconds) {
    int64_t start = options_.nowSeconds ? *options_.nowSeconds : eng::SystemClock().NowSeconds();
    manualClock_ = std::make_shared<eng::ManualClock>(eng::ManualClock::SecondsToMilliseconds(start));
    eng::Clock::Set(manualClock_);
  } else {
    eng::Clock::Set(nullptr);
  }
  // Must come after the clock is chosen: with no seed given, a fixed nowSeconds then yields the
  // same seed on each run.
  uint64_t seed = options_.seed ? options_.seed : static_cast<uint64_t>(eng::Clock::NowMilliseconds());
  eng::Random::Seed(seed);
  eng::Time::Reset();
  eng::Screen::SetSize(options_.width, options_.height);

  if (!OpenStore(takeBackups)) return false;
  saveOpen_ = true;
  return true;
}

bool GameHost::Start() {
  if (started_) return true;
  // If OpenSave(false) was already called on this host, this returns true at once and no backups
  // are started.
  if (!OpenSave(true)) return false;
  SaveTools::LinkScreens(options_.saveDir);
  // Written before GameSettings loads, so that the settings see them. std::stoi and std::stof
  // throw on text that is no number, so the values must be ones ParsePreset accepted.
  for (auto& p : options_.presets) {
    switch (p.type) {
      case GameOptions::Preset::Type::Int: eng::Prefs::SetInt(p.key, std::stoi(p.value)); break;
      case GameOptions::Preset::Type::Float: eng::Prefs::SetFloat(p.key, std::stof(p.value)); break;
      case GameOptions::Preset::Type::String: eng::Prefs::SetString(p.key, p.value); break;
    }
  }
  std::optional<Language> language;
  if (Language l; Lang::Parse(options_.language, l)) language = l;
  GameSettings::Instance()->Load(language);

  // Ads and analytics: the event log lives in the save folder; without a window an ad "plays" on
  // a headless overlay for its countdown in game time.
  SDKBundle::SetSaveDir(options_.saveDir);
  // A presenter installed before Start is kept.
  if (!SDKServices::Instance()->OverlayPresenter())
    SDKServices::Instance()->SetOverlayPresenter(std::make_shared<HeadlessAdOverlay>());

  BattleLinks::SetScreenless(options_.screenless);
  scene_ = std::make_unique<eng::Scene>();
  eng::Scene::SetCurrent(scene_.get());
  uiInput_ = std::make_unique<eng::UiInput>(*scene_);
  BuildStartScene();
  // A damaged save replaced at start: say which backup came back, and from when.
  if (std::string note = SaveNoticeText(); !note.empty()) ShowSaveNotice(note);
  // Set only once the scene is built, so a Step or Quit called during the building has no effect.
  started_ = true;
  UpdateSaveWarning();
  return true;
}

void GameHost::BuildStartScene() {
  // The start scene is a prefab; each of its children becomes a root of the scene, in order (the
  // bundle insists on being a root when it wakes).
  if (eng::Node* tmpl = eng::Prefabs::Load("scenes/Main")) {
    for (auto& child : tmpl->children()) scene_->Instantiate(*child, nullptr);
    // Success is judged by finding a Launch, not by the prefab having loaded. What was
    // instantiated stays in the scene, and the code below adds only what is lacking, with Launch
    // last, after the bundle and the UI root.
    if (scene_->FindComponent<Launch>(true)) return;
    eng::Log::Error("The start scene scenes/Main has no Launch: building the start objects in code");
  } else {
    eng::Log::Error("Cannot load the start scene scenes/Main: building the start objects in code");
  }
  if (!scene_->FindComponent<QelSDKBundleBehaviour>(true))
    scene_->CreateNode("QelSDKBundle")->AddComponent<QelSDKBundleBehaviour>();
  if (!UIRootTwoD::Instance()) UIRootTwoD::Create();
  scene_->CreateNode("Launch")->AddComponent<Launch>();
}

bool GameHost::OpenStore(bool takeBackups) {
  // The saved game: one SQLite file in the save folder, held by this process alone. While it
  // cannot be written the game runs from memory and tries it again during play.
  eng::StoreOpening opening;
  if (options_.memoryStore)
    store_ = std::make_shared<eng::MemoryPrefs>();
  else
    store_ = eng::OpenPrefsStore(options_.saveDir, &opening);
  // Checked before SetStore, so a refused start leaves the process's current preference store in
  // place.
  if (opening.inUse) {
    saveFolderInUse_ = true;
    eng::Log::Error("Another Floorguard is already running on the save folder " + options_.saveDir +
                    ": only one game can use a save folder at a time");
    return false;
  }
  eng::Prefs::SetStore(store_);
  // Backups in backups/ of the save folder: one now, then every ten minutes of play.
  if (takeBackups) {
    // A plain memory store matches neither cast and gets no backups. The retrying store hands over
    // a function instead of a file, so that the file is asked for anew when needed; the captured
    // raw pointer is why backups_ must not outlive store_.
    if (auto* file = dynamic_cast<eng::SqlitePrefs*>(store_.get()))
      backups_ = std::make_unique<eng::BackupSchedule>(*file);
    else if (auto* retrying = dynamic_cast<eng::RetryingPrefs*>(store_.get()))
      backups_ = std::make_unique<eng::BackupSchedule>([retrying] { return retrying->file(); }, retrying->path());
    if (backups_) backups_->Start();
  }
  return true;
}

// Calls ShowSaveWarning only when the state changes, with true when saving stops and false when it
// resumes. The order of the test matters: file() is dereferenced only when memoryOnly() is false.
void GameHost::UpdateSaveWarning() {
  bool paused = false;
  if (auto* retrying = dynamic_cast<eng::RetryingPrefs*>(store_.get()))
    paused = retrying->memoryOnly() || retrying->file()->writesFailing();
  else if (auto* file = dynamic_cast<eng::SqlitePrefs*>(store_.get()))
    paused = file->writesFailing();
  if (paused == savingPaused_) return;
  savingPaused_ = paused;
  ShowSaveWarning(paused);
}

// Cuts at the first '=' and the first ':' after it, so later ones belong to the value:
// "a=string:x:y" gives key "a" and value "x:y". An empty key is refused. On failure `out` may
// already be partly filled, so use it only when the returned text is empty.
std::string ParsePreset(const std::string& text, GameOptions::Preset& out) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return "--set needs KEY=TYPE:VALUE, got \"" + text + "\"";
  size_t colon = text.find(':', eq + 1);
  if (colon == std::string::npos) return "--set needs KEY=TYPE:VALUE, got \"" + text + "\"";
  out.key = text.substr(0, eq);
  std::string type = text.substr(eq + 1, colon - eq - 1);
  out.value = text.substr(colon + 1);
  try {
    size_t used = 0;
    if (type == "int") {
      out.type = GameOptions::Preset::Type::Int;
      long long v = std::stoll(out.value, &used);
      // `used` catches trailing characters, as in "12x", where only 2 of 3 are read. The value is
      // parsed as a wider type so that 3000000000 can be seen to be out of range.
      if (used != out.value.size() || v < INT32_MIN || v > INT32_MAX)
        return "--set " + out.key + ": not a 32-bit int: " + out.value;
    } else if (type == "float") {
      out.type = GameOptions::Preset::Type::Float;
      std::stof(out.value, &used);
      if (used != out.value.size()) return "--set " + out.key + ": not a float: " + out.value;
    } else if (type == "string") {
      out.type = GameOptions::Preset::Type::String;
    } else {
      return "--set " + out.key + ": TYPE must be int, float or string, got " + type;
    }
  } catch (...) {
    return "--set " + out.key + ": bad " + type + " value: " + out.value;
  }
  return "";
}

// The manual clock moves before the scene, so the frame's code sees the new time. The store's
// retry comes before the warning check, so its result shows in the same frame.
void GameHost::Step(float dt) {
  if (!started_ || quit_) return;
  if (manualClock_) manualClock_->AdvanceSeconds(dt);
  scene_->Step(dt);
  eng::AudioBackend::Get().Advance(eng::Time::unscaledTime());
  if (backups_) backups_->Tick(dt);
  if (auto* retrying = dynamic_cast<eng::RetryingPrefs*>(store_.get())) retrying->Tick(dt);
  UpdateSaveWarning();
}

void GameHost::RunSeconds(double seconds, float dt) {
  if (dt <= 0.f) dt = 1.f / 60.f;
  // Adding 0.5 rounds to the nearest frame. One second at 1/60 divides to just under 60 in float
  // steps, and plain truncation would run 59.
  long frames = static_cast<long>(seconds / dt + 0.5);
  for (long i = 0; i < frames && !quit_; ++i) Step(dt);
}

void GameHost::SetFocus(bool hasFocus) {
  if (started_ && !quit_) scene_->SendApplicationFocus(hasFocus);
}

// The quit hooks run while quit() still reads false; afterwards Step and SetFocus do nothing.
void GameHost::Quit() {
  if (!started_ || quit_) return;
  scene_->SendApplicationQuit();
  quit_ = true;
}
