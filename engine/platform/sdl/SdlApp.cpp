#include "engine/platform/sdl/SdlApp.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/MixerAudio.h"
#include "engine/platform/sdl/SdlDisplay.h"
#include "engine/render/FrameSkipBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/ui/UiInput.h"

namespace eng {

struct SdlApp::Impl {
  SDL_Window* window = nullptr;
  bool lsanPaused = false;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<SdlBackend> backend;
  // The renderer draws through this: a frame the same as the one on screen is not drawn again.
  std::unique_ptr<FrameSkipBackend> skip;
  std::unique_ptr<Renderer> renderer;
  // The F3 overlay: frames and busy time (stepping and drawing) since the last figure shown.
  bool overlay = false;
  int overlayFrames = 0;
  double overlayBusy = 0.0;
  uint64_t overlaySince = 0;
  std::shared_ptr<MixerAudio> audio;
  bool sdlStarted = false;
  int fps = 60;
  uint64_t lastFrame = 0;
  uint64_t deadline = 0;
  bool mouseDown = false;
  float mouseX = 0.f, mouseY = 0.f;
};

// The system's display drivers (GL, EGL, D-Bus) keep allocations for the life of the process that
// the leak checker of a sanitizer build would report as ours. While a window is open, leak checking
// is paused; the headless tests keep checking the game's own code.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define FG_LSAN_PAUSE() __lsan_disable()
#define FG_LSAN_RESUME() __lsan_enable()
// The pause covers this thread only; D-Bus, which SDL opens for the screen saver and the sound
// server, also allocates from SDL's own threads and keeps it until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#else
#define FG_LSAN_PAUSE() ((void)0)
#define FG_LSAN_RESUME() ((void)0)
#endif

std::optional<WindowRenderer> ParseWindowRenderer(std::string_view value) {
  std::string v(value);
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (v.empty() || v == "auto") return WindowRenderer::Auto;
  if (v == "gpu") return WindowRenderer::Gpu;
  if (v == "software") return WindowRenderer::Software;
  return std::nullopt;
}

SdlApp::SdlApp() : impl_(std::make_unique<Impl>()) {}
SdlApp::~SdlApp() { Close(); }

bool SdlApp::isOpen() const { return impl_->window != nullptr; }

bool SdlApp::ShowError(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

bool SdlApp::Open(const SdlAppConfig& cfg) {
  if (isOpen()) return true;
  if (!impl_->lsanPaused) {
    FG_LSAN_PAUSE();
    impl_->lsanPaused = true;
  }
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    Log::Error(std::string("Window: no display available (") + SDL_GetError() + ")");
    return false;
  }
  impl_->sdlStarted = true;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (cfg.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= cfg.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  int x = cfg.x == SdlAppConfig::kCentered ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : cfg.x;
  int y = cfg.y == SdlAppConfig::kCentered ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : cfg.y;
  if (cfg.x != SdlAppConfig::kCentered || cfg.y != SdlAppConfig::kCentered) {
    // A remembered place from another screen layout comes back centred rather than out of sight.
    SDL_Rect screen{};
    bool onScreen = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
      if (SDL_GetDisplayBounds(i, &screen) == 0 && x + 64 > screen.x && x < screen.x + screen.w - 64 &&
          y >= screen.y && y < screen.y + screen.h - 64)
        onScreen = true;
    if (!onScreen) x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  }
  impl_->window = SDL_CreateWindow(cfg.title.c_str(), x, y,
                                   std::max(1, cfg.width), std::max(1, cfg.height), flags);
  if (!impl_->window) {
    Log::Error(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
    Close();
    return false;
  }
  WindowRenderer want = cfg.renderer;
  if (want == WindowRenderer::Auto) {
    const char* env = std::getenv("FG_RENDERER");
    if (auto named = ParseWindowRenderer(env ? env : ""))
      want = *named;
    else
      Log::Warning(std::string("Window: FG_RENDERER=") + env + " is not auto, gpu or software: choosing itself");
  }
  std::string why;
  bool software = want == WindowRenderer::Software;
  if (want == WindowRenderer::Auto && SoftwareGlForWindow(impl_->window)) {
    software = true;
    why = " (OpenGL would draw in software here too)";
  }
  if (!software) impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED);
  if (impl_->sdlRenderer && want == WindowRenderer::Auto) {
    // Direct rendering on the display is no promise of a card that draws (a virtual machine's).
    std::string gl = OpenGlRendererName(impl_->sdlRenderer);
    if (GlRendererIsSoftware(gl)) {
      SDL_DestroyRenderer(impl_->sdlRenderer);
      impl_->sdlRenderer = nullptr;
      why = " (OpenGL drew in software: " + gl + ")";
    }
  }
  if (!impl_->sdlRenderer) {
    software = true;
    // On X11 the software renderer draws straight into the window's shared memory rather than
    // into an OpenGL texture that stands in for it (SDL's choice whenever OpenGL is there).
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!impl_->sdlRenderer) {
    Log::Error(std::string("Window: cannot create a renderer (") + SDL_GetError() + ")");
    Close();
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(impl_->sdlRenderer, &info) == 0 && info.name) {
    rendererName_ = info.name;
    software = software || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  impl_->backend = std::make_unique<SdlBackend>(impl_->sdlRenderer, software);
  impl_->backend->SetPresentOnEnd(true);
  impl_->skip = std::make_unique<FrameSkipBackend>(*impl_->backend);
  impl_->renderer = std::make_unique<Renderer>(*impl_->skip);
  impl_->fps = std::max(1, cfg.fps);
  Screen::SetSize(drawableWidth(), drawableHeight());
  impl_->lastFrame = impl_->deadline = SDL_GetPerformanceCounter();
  quit_ = false;
  if (cfg.audio) {
    auto audio = std::make_shared<MixerAudio>();
    // With no sound device a recording is still made, mixed in step with the game's clock.
    if (audio->OpenDevice(cfg.audioOut) || (!cfg.audioOut.empty() && audio->OpenRecorder(cfg.audioOut))) {
      impl_->audio = audio;
      AudioBackend::Set(audio);
    }
  }
  Log::Info("Window: " + std::to_string(drawableWidth()) + "x" + std::to_string(drawableHeight()) + " with the " +
            rendererName_ + " renderer" + why);
  return true;
}

void SdlApp::Close() {
  ReportPlace();  // where the window was left, also when it never moved
  if (impl_->skip)
    Log::Info("Window: " + std::to_string(impl_->skip->framesDrawn()) + " frames drawn (" +
              std::to_string(impl_->skip->framesPartial()) + " of them only where they changed; " +
              std::to_string(std::lround(impl_->skip->meanDrawnShare() * 100)) + "% of the picture each on average), " +
              std::to_string(impl_->skip->framesSkipped()) + " unchanged frames not drawn again");
  if (impl_->audio) {
    // Back to the silent backend before the device goes.
    if (&AudioBackend::Get() == impl_->audio.get()) AudioBackend::Set(nullptr);
    impl_->audio->Close();
    impl_->audio.reset();
  }
  impl_->renderer.reset();
  impl_->skip.reset();
  impl_->backend.reset();
  if (impl_->sdlRenderer) SDL_DestroyRenderer(impl_->sdlRenderer);
  impl_->sdlRenderer = nullptr;
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  impl_->window = nullptr;
  if (impl_->sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  impl_->sdlStarted = false;
  if (impl_->lsanPaused) {
    FG_LSAN_RESUME();
    impl_->lsanPaused = false;
  }
}

void SdlApp::ToggleFullscreen() {
  if (!impl_->window) return;
  bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning(std::string("Window: cannot change full screen (") + SDL_GetError() + ")");
}

bool SdlApp::fullscreen() const {
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlApp::ReportPlace() {
  // Full screen is not a place to come back to.
  if (!onPlace || !impl_->window || fullscreen()) return;
  if (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(impl_->window, &x, &y);
  SDL_GetWindowSize(impl_->window, &w, &h);
  onPlace(x, y, w, h);
}

int SdlApp::drawableWidth() const {
  int w = 0, h = 0;
  if (impl_->sdlRenderer) SDL_GetRendererOutputSize(impl_->sdlRenderer, &w, &h);
  return w;
}

int SdlApp::drawableHeight() const {
  int w = 0, h = 0;
  if (impl_->sdlRenderer) SDL_GetRendererOutputSize(impl_->sdlRenderer, &w, &h);
  return h;
}

Backend2D* SdlApp::backend() { return impl_->backend.get(); }
MixerAudio* SdlApp::audio() { return impl_->audio.get(); }
Renderer* SdlApp::renderer() { return impl_->renderer.get(); }

bool SdlApp::PumpEvents() {
  if (!isOpen()) return false;
  // Window coordinates to drawable pixels (they differ on high-density screens).
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  float sx = static_cast<float>(drawableWidth()) / std::max(1, ww);
  float sy = static_cast<float>(drawableHeight()) / std::max(1, wh);
  auto button = [](Uint8 b) {
    return b == SDL_BUTTON_RIGHT    ? PointerButton::Right
           : b == SDL_BUTTON_MIDDLE ? PointerButton::Middle
                                    : PointerButton::Left;
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        if (onQuit) onQuit();
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          if (onEscape) onEscape();
        } else if (e.key.keysym.sym == SDLK_F11) {
          ToggleFullscreen();
        } else if (e.key.keysym.sym == SDLK_F3) {
          SetOverlay(!impl_->overlay);
        } else if (onKey && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
          onKey(SDL_GetKeyName(e.key.keysym.sym));
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        impl_->mouseX = e.button.x * sx;
        impl_->mouseY = e.button.y * sy;
        impl_->mouseDown = true;
        if (input_)
          input_->InjectPointer(PointerPhase::Down, Vec2(impl_->mouseX, impl_->mouseY), button(e.button.button));
        break;
      case SDL_MOUSEMOTION:
        impl_->mouseX = e.motion.x * sx;
        impl_->mouseY = e.motion.y * sy;
        if (input_) input_->InjectPointer(PointerPhase::Move, Vec2(impl_->mouseX, impl_->mouseY));
        break;
      case SDL_MOUSEBUTTONUP:
        impl_->mouseX = e.button.x * sx;
        impl_->mouseY = e.button.y * sy;
        impl_->mouseDown = false;
        if (input_)
          input_->InjectPointer(PointerPhase::Up, Vec2(impl_->mouseX, impl_->mouseY), button(e.button.button));
        break;
      case SDL_MOUSEWHEEL:
        if (input_)
          input_->InjectScroll(Vec2(impl_->mouseX, impl_->mouseY),
                               Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (onFocus) onFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press cut short by the focus change must not stay down.
            if (impl_->mouseDown && input_)
              input_->InjectPointer(PointerPhase::Cancel, Vec2(impl_->mouseX, impl_->mouseY));
            impl_->mouseDown = false;
            if (onFocus) onFocus(false);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            if (impl_->skip) impl_->skip->ForceNextFrame();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (impl_->skip) impl_->skip->ForceNextFrame();
            Screen::SetSize(drawableWidth(), drawableHeight());
            if (onResize) onResize(drawableWidth(), drawableHeight());
            ReportPlace();
            break;
          case SDL_WINDOWEVENT_MOVED: ReportPlace(); break;
          case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
          default: break;
        }
        break;
      default: break;
    }
  }
  return !quit_;
}

void SdlApp::RenderFrame(Scene& scene) {
  if (!impl_->renderer) return;
  impl_->renderer->Render(scene);
}

bool SdlApp::SaveScreenshot(Scene& scene, const std::string& path) {
  if (!impl_->renderer) {
    Log::Error("Window: no window to take a screenshot of for " + path);
    return false;
  }
  // Draw without presenting, read the picture back, then show it.
  impl_->backend->SetPresentOnEnd(false);
  impl_->skip->ForceNextFrame();
  impl_->renderer->Render(scene);
  std::vector<uint8_t> pixels;
  bool ok = impl_->backend->ReadPixels(pixels) &&
            SavePngFile(path, impl_->backend->width(), impl_->backend->height(), pixels.data());
  impl_->backend->SetPresentOnEnd(true);
  SDL_RenderPresent(impl_->sdlRenderer);
  return ok;
}

float SdlApp::WaitNextFrame() {
  uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t period = freq / static_cast<uint64_t>(impl_->fps);
  impl_->deadline += period;
  uint64_t now = SDL_GetPerformanceCounter();
  if (now > impl_->deadline + period) {
    impl_->deadline = now;  // far behind (a stall): start afresh rather than rush to catch up
  } else if (now < impl_->deadline) {
    // Deadlines are absolute, so a millisecond lost to rounding here is made up next frame.
    uint32_t ms = static_cast<uint32_t>((impl_->deadline - now) * 1000 / freq);
    if (ms > 0) SDL_Delay(ms);
  }
  now = SDL_GetPerformanceCounter();
  float dt = static_cast<float>(static_cast<double>(now - impl_->lastFrame) / static_cast<double>(freq));
  impl_->lastFrame = now;
  // A long stall (a dragged window, a debugger) must not step the game by seconds at once.
  return std::min(dt, 0.1f);
}

void SdlApp::SetOverlay(bool on) {
  impl_->overlay = on;
  impl_->overlayFrames = 0;
  impl_->overlayBusy = 0.0;
  impl_->overlaySince = SDL_GetPerformanceCounter();
  if (impl_->renderer) impl_->renderer->SetOverlay(on ? "-- fps  -- ms" : "");
}

bool SdlApp::overlayShown() const { return impl_->overlay; }

uint64_t SdlApp::framesPresented() const { return impl_->skip ? impl_->skip->framesDrawn() : 0; }
uint64_t SdlApp::framesUnchanged() const { return impl_->skip ? impl_->skip->framesSkipped() : 0; }

bool SdlApp::Tick(Scene& scene, const std::function<bool(float)>& step, float dt) {
  if (!PumpEvents()) return false;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t t0 = SDL_GetPerformanceCounter();
  if (step && !step(dt)) return false;
  RenderFrame(scene);
  uint64_t t1 = SDL_GetPerformanceCounter();
  if (impl_->overlay && impl_->renderer) {
    // Twice a second: the frame rate and the mean time a frame kept the processor busy.
    ++impl_->overlayFrames;
    impl_->overlayBusy += static_cast<double>(t1 - t0) / freq;
    double span = static_cast<double>(t1 - impl_->overlaySince) / freq;
    if (span >= 0.5) {
      char text[64];
      std::snprintf(text, sizeof text, "%.0f fps  %.2f ms", impl_->overlayFrames / span,
                    impl_->overlayBusy * 1e3 / impl_->overlayFrames);
      impl_->renderer->SetOverlay(text);
      impl_->overlayFrames = 0;
      impl_->overlayBusy = 0.0;
      impl_->overlaySince = t1;
    }
  }
  return true;
}

int SdlApp::Run(Scene& scene, const std::function<bool(float)>& step) {
  float dt = 1.f / static_cast<float>(impl_->fps);
  while (Tick(scene, step, dt)) dt = WaitNextFrame();
  return 0;
}

}  // namespace eng
