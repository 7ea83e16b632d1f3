#include "engine/platform/web/WebLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/platform/sdl/SdlApp.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/RetryingPrefs.h"
#include "engine/prefs/SqlitePrefs.h"

namespace eng {
namespace {

struct Loop {
  SdlApp* app = nullptr;
  Scene* scene = nullptr;
  std::function<bool(float)> step;
  std::function<void()> onStop;
  double lastMs = 0;
  int64_t writesSeen = -1;
  const SqlitePrefs* fileSeen = nullptr;
};

Loop& TheLoop() {
  static Loop loop;
  return loop;
}

// Tells the page that the save folder changed; it throttles and runs the copy (web/pre.js).
void FolderChanged() {
  EM_ASM({
    if (Module.floorguardSave) Module.floorguardSave.changed();
  });
}

// The file behind the game's store: the store itself, or the file a store running from memory got
// back (nullptr while it has none: nothing reaches the folder then).
SqlitePrefs* StoreFile() {
  PrefsStore* store = &Prefs::Store();
  if (auto* file = dynamic_cast<SqlitePrefs*>(store)) return file;
  if (auto* retrying = dynamic_cast<RetryingPrefs*>(store)) return retrying->file();
  return nullptr;
}

// Whether the store's file was written since the previous frame; a file newly in use counts too
// (a store running from memory writes its whole session when it gets the file back).
bool StoreWrote(Loop& loop) {
  SqlitePrefs* file = StoreFile();
  const int64_t writes = file ? file->writes() : 0;
  const bool wrote = file != loop.fileSeen ? file != nullptr : writes != loop.writesSeen;
  loop.fileSeen = file;
  loop.writesSeen = writes;
  return wrote;
}

void Frame(void*) {
  Loop& loop = TheLoop();
  const double now = emscripten_get_now();
  // A hidden tab gets no frames: the first one after it steps a tenth of a second, as on the desktop.
  const float dt = static_cast<float>(std::min(0.1, std::max(0.0, (now - loop.lastMs) / 1000.0)));
  loop.lastMs = now;
  const bool go = loop.app->Tick(*loop.scene, loop.step, dt);
  if (StoreWrote(loop)) FolderChanged();
  if (!go) {
    emscripten_cancel_main_loop();
    if (loop.onStop) loop.onStop();
    SaveWebFolderNow();
  }
}

}  // namespace

void RunWebLoop(SdlApp& app, Scene& scene, std::function<bool(float dt)> step, std::function<void()> onStop) {
  Loop& loop = TheLoop();
  loop.app = &app;
  loop.scene = &scene;
  loop.step = std::move(step);
  loop.onStop = std::move(onStop);
  loop.lastMs = emscripten_get_now();
  // What start-up wrote (the store, its first backup) is copied right away.
  StoreWrote(loop);
  SaveWebFolderNow();
  // 0 fps: the browser's display rate; no simulated infinite loop, so main returns normally.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
}

void SaveWebFolderNow() {
  EM_ASM({
    if (Module.floorguardSave) Module.floorguardSave.flush();
  });
}

}  // namespace eng
