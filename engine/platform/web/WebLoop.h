#pragma once
// The browser front end: the SDL front end's frames driven by the browser's own frame callback
// (emscripten_set_main_loop; nothing blocks), and the save folder kept in IndexedDB. The folder is
// mounted and read back by the page's start-up code (web/pre.js) before main runs; after every
// frame in which the preference store wrote, the folder is copied to IndexedDB (at most every
// 250 ms, and at once when the page is hidden or left).
#include <functional>

namespace eng {

class Scene;
class SdlApp;

// Starts the frames and returns; the app, scene and step must live on (main returns, the page stays).
// onStop runs once when a frame returns false (the game quit): the folder is saved one last time.
void RunWebLoop(SdlApp& app, Scene& scene, std::function<bool(float dt)> step, std::function<void()> onStop);

// Copies the save folder to IndexedDB now unless a copy is already under way (then right after it).
void SaveWebFolderNow();

}  // namespace eng
