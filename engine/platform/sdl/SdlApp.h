#pragma once
// The desktop window: SDL2 window and renderer, mouse as touch into the UI, keys and window
// events as callbacks, and frame pacing. Portrait 540x960 by default and resizable; the UI
// follows the window through eng::Screen. Frames are paced to the target rate with SDL_Delay
// (no vertical sync). No SDL type appears here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Backend2D;
class Renderer;
class Scene;
class MixerAudio;
class UiInput;

// What a window draws with. Auto takes OpenGL on the graphics card, unless OpenGL would only be
// the processor drawing in the card's stead (see GlWouldBeSoftware): SDL's own software renderer
// then draws the same picture (the one the headless runs and screenshots draw) for a fraction of
// the processor time, with no OpenGL library loaded. FG_RENDERER=gpu|software|auto chooses when
// the configuration leaves it to Auto.
enum class WindowRenderer { Auto, Gpu, Software };

// FG_RENDERER's value as a choice ("auto", "gpu", "software" in any case; empty is auto); nullopt
// for another.
std::optional<WindowRenderer> ParseWindowRenderer(std::string_view value);

// Whether OpenGL on this display would draw in software: Mesa asked to (LIBGL_ALWAYS_SOFTWARE
// set and not "0"), or an X display with no direct rendering (none of the DRI3, DRI2 and NV-GLX
// extensions: a virtual frame buffer, most remote desktops). Other displays are taken to have a
// card. serverHas tells whether the X server has an extension.
bool GlWouldBeSoftware(bool x11, const std::function<bool(const char*)>& serverHas, const char* libglAlwaysSoftware);
// Whether OpenGL's name for its renderer is one of Mesa's software rasterisers (llvmpipe,
// softpipe, swrast, the "Software Rasterizer"): Auto then leaves OpenGL for the software renderer.
bool GlRendererIsSoftware(std::string_view glRenderer);

struct SdlAppConfig {
  static constexpr int kCentered = -1000000;
  std::string title = "floorguard";
  int x = kCentered;  // window place on the desktop (back to the centre when off every screen)
  int y = kCentered;
  int width = 540;
  int height = 960;
  bool resizable = true;
  int fps = 60;
  bool hidden = false;            // no visible window (tests)
  WindowRenderer renderer = WindowRenderer::Auto;
  bool audio = true;              // open the sound device and install it as the audio backend
  std::string audioOut;           // also write what the device plays to this WAV
};

class SdlApp {
 public:
  SdlApp();
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Opens the window; false (with an error line) when there is no display or no renderer.
  bool Open(const SdlAppConfig& config = {});
  // A message box of its own (no game window needed); false when none can be shown (no display).
  static bool ShowError(const std::string& title, const std::string& text);
  void Close();
  bool isOpen() const;

  // Pointer events go to this input (mouse as touch: press, drag, release; wheel as scroll).
  void SetUiInput(UiInput* input) { input_ = input; }

  std::function<void()> onEscape;          // Esc (or the back key) pressed
  std::function<void(bool)> onFocus;       // focus gained (true) / lost (false)
  std::function<void()> onQuit;            // the window was closed
  std::function<void(int, int)> onResize;  // new drawable size in pixels
  // Any other key pressed without Ctrl, Alt or the system key, by SDL's name ("Space", "U"); F11
  // toggles full screen itself.
  std::function<void(const std::string&)> onKey;
  // The window moved or was resized, and where it is when it closes (not while full screen,
  // minimised or maximised): x, y, w, h.
  std::function<void(int, int, int, int)> onPlace;

  void ToggleFullscreen();
  bool fullscreen() const;

  // Handles pending window and input events; false once quitting was asked for.
  bool PumpEvents();
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  // Draws the scene and shows it.
  void RenderFrame(Scene& scene);
  // Draws the scene, saves it as a PNG and shows it.
  bool SaveScreenshot(Scene& scene, const std::string& path);
  // Waits for the next frame's deadline; returns the seconds since the previous frame.
  float WaitNextFrame();

  // One frame: pump -> step(dt) -> render. False once quitting was asked for or step returned false.
  bool Tick(Scene& scene, const std::function<bool(float dt)>& step, float dt);
  // Tick -> wait, until Tick returns false. Returns 0. (The browser calls Tick from its own frames.)
  int Run(Scene& scene, const std::function<bool(float dt)>& step);

  int drawableWidth() const;
  int drawableHeight() const;
  Backend2D* backend();
  // The F3 overlay in the top-left corner: frames per second and the milliseconds a frame keeps
  // the processor busy (stepping and drawing), refreshed twice a second.
  void SetOverlay(bool on);
  bool overlayShown() const;
  // Frames drawn and shown, and frames not drawn again because the picture had not changed.
  uint64_t framesPresented() const;
  uint64_t framesUnchanged() const;
  Renderer* renderer();
  const std::string& rendererName() const { return rendererName_; }
  // The sound device, when one was opened.
  MixerAudio* audio();

 private:
  void ReportPlace();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  UiInput* input_ = nullptr;
  bool quit_ = false;
  std::string rendererName_;
};

}  // namespace eng
