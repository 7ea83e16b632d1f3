// floorguard in the browser: the window front end on the page's canvas, its frames driven by the
// browser. The page (web/index.html with web/pre.js) has mounted the save folder from IndexedDB and
// put the assets and the font in place before main runs.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/SdlApp.h"
#include "engine/platform/web/WebLoop.h"
#include "engine/ui/UiLayout.h"
#include "sdk/SDKServices.h"
#include "ui/BaseWindow.h"
#include "ui/UiAdOverlay.h"
#include "ui/WindowMgr.h"

namespace {

// They live on after main returns: the browser calls the frames from then on.
GameHost host(GameOptions{});
eng::SdlApp app;
bool running = false;

}  // namespace

// For the page's tests: where a node of the running game is and whether it is shown, as JSON
// {"found","active","x","y"} with x, y its centre in canvas pixels (the scenario runner's paths).
extern "C" EMSCRIPTEN_KEEPALIVE const char* floorguard_node(const char* path) {
  static std::string json;
  eng::Node* n = path && running ? host.scene().FindPath(path) : nullptr;
  eng::Vec2 p;
  bool placed = false;
  if (n && n->activeInHierarchy()) {
    eng::UiLayout::Run(host.scene(),
                       eng::Vec2(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())));
    placed = eng::UiLayout::ScreenCenter(n, p);
  }
  json = std::string("{\"found\":") + (n ? "true" : "false") +
         ",\"active\":" + (n && n->activeInHierarchy() ? "true" : "false");
  if (placed) json += ",\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y);
  json += "}";
  return json.c_str();
}

int main() {
  if (!host.Start()) return 1;
  eng::SdlAppConfig config;
  config.width = host.options().width;
  config.height = host.options().height;
  // The page scales the canvas to the browser window; the picture is drawn at the game's size.
  config.resizable = false;
  // The software renderer draws exactly what the desktop's and the headless runs' renderer draws.
  config.renderer = eng::WindowRenderer::Software;
  if (!app.Open(config)) {
    eng::Log::Error("The page's canvas could not be opened");
    return 1;
  }
  app.SetUiInput(&host.uiInput());
  SDKServices::Instance()->SetOverlayPresenter(std::make_shared<UiAdOverlay>());
  app.onFocus = [](bool focus) { host.SetFocus(focus); };
  app.onEscape = [] {
    // Esc closes the newest window, never the main screen and its top bar.
    BaseWindow* top = WindowMgr::Instance()->TopWindow();
    if (top && top->windowName() != "MainWindow" && top->windowName() != "TopDataWindow") top->CloseWindow();
  };
  running = true;
  eng::RunWebLoop(
      app, host.scene(),
      [](float dt) {
        host.Step(dt);
        return !host.quit();
      },
      [] {
        host.Quit();
        app.Close();
      });
  return 0;
}
