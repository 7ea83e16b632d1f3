// Kept apart from the rest of the window code: the X11 headers that SDL_syswm.h brings in define
// macros (None, Bool, Status ...) that clash with the engine's names.
#include "engine/platform/sdl/SdlDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/sdl/SdlApp.h"

namespace eng {

// The environment variable is checked first and decides on any display; unset, empty or "0" leaves
// the choice to the extensions, of which a single one is enough for false.
bool GlWouldBeSoftware(bool x11, const std::function<bool(const char*)>& serverHas, const char* libglAlwaysSoftware) {
  if (libglAlwaysSoftware && *libglAlwaysSoftware && std::strcmp(libglAlwaysSoftware, "0") != 0) return true;
  // Calling an empty std::function would throw, so a missing serverHas counts as having a card.
  if (!x11 || !serverHas) return false;
  for (const char* ext : {"DRI3", "DRI2", "NV-GLX"})
    if (serverHas(ext)) return false;
  return true;
}

// A case-sensitive search anywhere in the name, so version details after it do not matter; an
// empty name gives false.
bool GlRendererIsSoftware(std::string_view glRenderer) {
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (glRenderer.find(soft) != std::string_view::npos) return true;
  return false;
}

bool SoftwareGlForWindow(SDL_Window* window) {
  bool x11 = false;
  std::function<bool(const char*)> has;
  void* xlib = nullptr;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo wm;
  // SDL reads this version to know the struct's layout and refuses the query if it is not filled
  // in.
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11) {
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    xlib = SDL_LoadObject("libX11.so.6");
    auto query = xlib ? reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension")) : nullptr;
    if (query) {
      // Set only once the server can really be asked; otherwise the environment variable alone
      // decides.
      x11 = true;
      Display* display = wm.info.x11.display;
      has = [query, display](const char* name) {
        int opcode = 0, event = 0, error = 0;
        return query(display, name, &opcode, &event, &error) != 0;
      };
    }
  }
#else
  (void)window;
#endif
  bool software = GlWouldBeSoftware(x11, has, std::getenv("LIBGL_ALWAYS_SOFTWARE"));
  // Unloaded only after the answer is in, because has calls into this library.
  if (xlib) SDL_UnloadObject(xlib);
  return software;
}

std::string OpenGlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Comparing six characters accepts "opengl" as well as "opengles2".
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return {};
  // The renderer's context is the current one once it is made.
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned kGlRenderer = 0x1F01;
  // glGetString needs a current context, hence the check before the call.
  const unsigned char* name = getString && SDL_GL_GetCurrentContext() ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : std::string();
}

}  // namespace eng
