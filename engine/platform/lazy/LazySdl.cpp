// The SDL libraries, opened on first use. Linked normally, libSDL2, SDL2_ttf and SDL2_mixer bring
// some eighty shared libraries (display servers, sound servers, codecs) that the loader maps and
// relocates before main: some 14 ms of every start, though a headless run that draws nothing never
// calls SDL, and only one that takes a screenshot needs the 2D renderer and the fonts.
//
// Each SDL function the game calls is defined here under its own name: the first call opens the
// library it belongs to and finds the real function, later calls go straight to it. A function
// the game starts to call needs a line in the list below (the link fails until it has one):
// tools/sdl-stubs writes the list from what the libraries call, and the compiler checks every
// signature against SDL's headers. The browser build links SDL
// statically and does without this file.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Forwards SDL calls from the rest of the program to libraries loaded at run time. A call enters a
// stub made by FG_LAZY, whose first run asks Resolve for the address. Resolve opens the Library
// named in that stub's entry unless an earlier stub has done so, then looks the function up, and
// the stub keeps the pointer in a static of its own. The three Library objects are the only state
// the stubs share. First calls may come in any order and from any thread: in lock-step MixerAudio
// calls Mix_LoadWAV on the mixing thread, otherwise on the game's.
struct Library {
  // Being constexpr, it lets the three globals below be initialized at compile time, so a stub
  // called from another file's static constructor already finds its Library ready.
  constexpr explicit Library(const char* name) : soname(name) {}
  const char* soname;
  // Written once, inside call_once, and never passed to dlclose: the pointers cached in the stubs
  // stay valid only while the library is mapped.
  void* handle = nullptr;
  // One flag per library, so opening one does not wait for another. It also makes Library
  // impossible to copy, which is why Resolve takes it by reference.
  std::once_flag opened;
};

// These are the run-time names with the ABI number, not the plain .so links that development
// packages install. SDL2_ttf and SDL2_mixer depend on libSDL2 themselves; the loader maps a
// library of one name once, so they share the SDL state that the kSdl stubs work on.
Library kSdl{"libSDL2-2.0.so.0"};
Library kTtf{"libSDL2_ttf-2.0.so.0"};
Library kMixer{"libSDL2_mixer-2.0.so.0"};

// A missing library or function is what the loader would have refused to start without.
[[noreturn]] void Fail(const char* what, const char* name) {
  // Must run before any other dl call, since dlerror gives the latest error and clears it. It
  // returns null when no error is pending, hence the fallback text below.
  const char* why = dlerror();
  std::fprintf(stderr, "floorguard: cannot load %s %s: %s\n", what, name, why ? why : "not found");
  // Ends the process at the first call that needs the missing piece, possibly well into a run.
  // Callers that cope with an SDL error code, such as MixerAudio falling back to silence, do not
  // get the chance to here.
  std::abort();
}

// Returns the address of `name` in `lib`, opening the library first if needed. The result is never
// null, because Fail does not return, so the stubs call it unchecked.
void* Resolve(Library& lib, const char* name) {
  // Two threads may make their first calls into one library together: one runs dlopen while the
  // other waits. After call_once returns, the handle is visible to both, so the dlsym below needs
  // no lock.
  std::call_once(lib.opened, [&] {
    // RTLD_NOW binds the library's own symbols here, so an unmet dependency shows up as a failed
    // open rather than in the middle of a later call. RTLD_GLOBAL offers its symbols to libraries
    // opened afterwards.
    lib.handle = dlopen(lib.soname, RTLD_NOW | RTLD_GLOBAL);
    if (!lib.handle) Fail("the library", lib.soname);
  });
  // The search is limited to this handle and its dependencies. A global search by name could find
  // the stub itself, which would then call itself without end.
  void* fn = dlsym(lib.handle, name);
  if (!fn) Fail("the function", name);
  return fn;
}

}  // namespace

// Defines one forwarding function. `params` and `args` carry their own parentheses, so commas
// inside them do not split the macro's arguments, and `real args` becomes a call. The pointer type
// is taken from the header's declaration through decltype. C++ initializes the local static once
// even with several threads, so later calls cost a check and an indirect call. Returning a void
// call is allowed, so void functions need no second macro.
#define FG_LAZY(lib, ret, name, params, args)                                            \
  extern "C" ret SDLCALL name params {                                                   \
    static const auto real = reinterpret_cast<decltype(&::name)>(Resolve(lib, #name)); \
    return real args;                                                                    \
  }

// This entry becomes a function whose body ends in `return real (numchans);`, with
// "Mix_AllocateChannels" as the name looked up in kMixer. Each entry is resolved on its own, so a
// function the library lacks matters only once it is called. The first argument decides which
// library gets opened: an SDL_ function listed under kTtf could still be found through that
// library's dependencies, but would load the font library for nothing.
FG_LAZY(kMixer, int, Mix_AllocateChannels, (int numchans), (numchans))
FG_LAZY(kMixer, void, Mix_CloseAudio, (void), ())
FG_LAZY(kMixer, void, Mix_FreeChunk, (Mix_Chunk *chunk), (chunk))
FG_LAZY(kMixer, int, Mix_HaltChannel, (int channel), (channel))
FG_LAZY(kMixer, void, Mix_HookMusic, (void (SDLCALL *mix_func)(void *udata, Uint8 *stream, int len), void *arg), (mix_func, arg))
FG_LAZY(kMixer, int, Mix_Init, (int flags), (flags))
FG_LAZY(kMixer, Mix_Chunk *, Mix_LoadWAV, (const char *file), (file))
FG_LAZY(kMixer, int, Mix_OpenAudioDevice, (int frequency, Uint16 format, int channels, int chunksize, const char* device, int allowed_changes), (frequency, format, channels, chunksize, device, allowed_changes))
FG_LAZY(kMixer, int, Mix_PlayChannel, (int channel, Mix_Chunk *chunk, int loops), (channel, chunk, loops))
FG_LAZY(kMixer, int, Mix_Playing, (int channel), (channel))
FG_LAZY(kMixer, void, Mix_Quit, (void), ())
FG_LAZY(kMixer, void, Mix_SetPostMix, (void (SDLCALL *mix_func)(void *udata, Uint8 *stream, int len), void *arg), (mix_func, arg))
FG_LAZY(kMixer, int, Mix_Volume, (int channel, int volume), (channel, volume))
FG_LAZY(kSdl, SDL_Surface *, SDL_ConvertSurfaceFormat, (SDL_Surface * src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags))
FG_LAZY(kSdl, SDL_Surface *, SDL_CreateRGBSurfaceWithFormat, (Uint32 flags, int width, int height, int depth, Uint32 format), (flags, width, height, depth, format))
FG_LAZY(kSdl, SDL_Renderer *, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags), (window, index, flags))
FG_LAZY(kSdl, SDL_Renderer *, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface))
FG_LAZY(kSdl, SDL_Texture *, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h), (renderer, format, access, w, h))
FG_LAZY(kSdl, SDL_Window *, SDL_CreateWindow, (const char *title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
FG_LAZY(kSdl, void, SDL_Delay, (Uint32 ms), (ms))
FG_LAZY(kSdl, void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
FG_LAZY(kSdl, void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
FG_LAZY(kSdl, void, SDL_DestroyWindow, (SDL_Window * window), (window))
FG_LAZY(kSdl, void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
FG_LAZY(kSdl, SDL_GLContext, SDL_GL_GetCurrentContext, (void), ())
FG_LAZY(kSdl, void *, SDL_GL_GetProcAddress, (const char *proc), (proc))
FG_LAZY(kSdl, const char *, SDL_GetCurrentVideoDriver, (void), ())
FG_LAZY(kSdl, int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect * rect), (displayIndex, rect))
FG_LAZY(kSdl, const char *, SDL_GetError, (void), ())
FG_LAZY(kSdl, const char *, SDL_GetKeyName, (SDL_Keycode key), (key))
FG_LAZY(kSdl, int, SDL_GetNumVideoDisplays, (void), ())
FG_LAZY(kSdl, Uint64, SDL_GetPerformanceCounter, (void), ())
FG_LAZY(kSdl, Uint64, SDL_GetPerformanceFrequency, (void), ())
FG_LAZY(kSdl, int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo * info), (renderer, info))
FG_LAZY(kSdl, int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int *w, int *h), (renderer, w, h))
FG_LAZY(kSdl, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
FG_LAZY(kSdl, void, SDL_GetWindowPosition, (SDL_Window * window, int *x, int *y), (window, x, y))
FG_LAZY(kSdl, void, SDL_GetWindowSize, (SDL_Window * window, int *w, int *h), (window, w, h))
FG_LAZY(kSdl, SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo * info), (window, info))
FG_LAZY(kSdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
FG_LAZY(kSdl, void *, SDL_LoadFunction, (void *handle, const char *name), (handle, name))
FG_LAZY(kSdl, void *, SDL_LoadObject, (const char *sofile), (sofile))
FG_LAZY(kSdl, int, SDL_LockSurface, (SDL_Surface * surface), (surface))
FG_LAZY(kSdl, SDL_LogPriority, SDL_LogGetPriority, (int category), (category))
FG_LAZY(kSdl, void, SDL_LogSetPriority, (int category, SDL_LogPriority priority), (category, priority))
FG_LAZY(kSdl, int, SDL_PollEvent, (SDL_Event * event), (event))
FG_LAZY(kSdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
FG_LAZY(kSdl, SDL_RWops *, SDL_RWFromConstMem, (const void *mem, int size), (mem, size))
FG_LAZY(kSdl, int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer))
FG_LAZY(kSdl, int, SDL_RenderFillRect, (SDL_Renderer * renderer, const SDL_Rect * rect), (renderer, rect))
FG_LAZY(kSdl, int, SDL_RenderFlush, (SDL_Renderer * renderer), (renderer))
FG_LAZY(kSdl, int, SDL_RenderGeometry, (SDL_Renderer *renderer, SDL_Texture *texture, const SDL_Vertex *vertices, int num_vertices, const int *indices, int num_indices), (renderer, texture, vertices, num_vertices, indices, num_indices))
FG_LAZY(kSdl, SDL_Window *, SDL_RenderGetWindow, (SDL_Renderer *renderer), (renderer))
FG_LAZY(kSdl, void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
FG_LAZY(kSdl, int, SDL_RenderReadPixels, (SDL_Renderer * renderer, const SDL_Rect * rect, Uint32 format, void *pixels, int pitch), (renderer, rect, format, pixels, pitch))
FG_LAZY(kSdl, int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect * rect), (renderer, rect))
FG_LAZY(kSdl, SDL_bool, SDL_ResetHint, (const char *name), (name))
FG_LAZY(kSdl, SDL_bool, SDL_SetHint, (const char *name, const char *value), (name, value))
FG_LAZY(kSdl, SDL_bool, SDL_SetHintWithPriority, (const char *name, const char *value, SDL_HintPriority priority), (name, value, priority))
FG_LAZY(kSdl, int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode blendMode), (renderer, blendMode))
FG_LAZY(kSdl, int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (renderer, r, g, b, a))
FG_LAZY(kSdl, int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode blendMode), (texture, blendMode))
FG_LAZY(kSdl, int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode scaleMode), (texture, scaleMode))
FG_LAZY(kSdl, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
FG_LAZY(kSdl, int, SDL_ShowSimpleMessageBox, (Uint32 flags, const char *title, const char *message, SDL_Window *window), (flags, title, message, window))
FG_LAZY(kSdl, void, SDL_UnloadObject, (void *handle), (handle))
FG_LAZY(kSdl, void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
FG_LAZY(kSdl, int, SDL_UpdateTexture, (SDL_Texture * texture, const SDL_Rect * rect, const void *pixels, int pitch), (texture, rect, pixels, pitch))
FG_LAZY(kSdl, int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect * rects, int numrects), (window, rects, numrects))
FG_LAZY(kSdl, int, SDL_setenv, (const char *name, const char *value, int overwrite), (name, value, overwrite))
FG_LAZY(kTtf, void, TTF_CloseFont, (TTF_Font *font), (font))
FG_LAZY(kTtf, int, TTF_FontHeight, (const TTF_Font *font), (font))
FG_LAZY(kTtf, int, TTF_FontLineSkip, (const TTF_Font *font), (font))
FG_LAZY(kTtf, int, TTF_Init, (void), ())
FG_LAZY(kTtf, TTF_Font *, TTF_OpenFontIndexRW, (SDL_RWops *src, int freesrc, int ptsize, long index), (src, freesrc, ptsize, index))
FG_LAZY(kTtf, SDL_Surface *, TTF_RenderUTF8_Blended, (TTF_Font *font, const char *text, SDL_Color fg), (font, text, fg))
FG_LAZY(kTtf, void, TTF_SetFontHinting, (TTF_Font *font, int hinting), (font, hinting))
FG_LAZY(kTtf, void, TTF_SetFontOutline, (TTF_Font *font, int outline), (font, outline))
FG_LAZY(kTtf, int, TTF_SetFontSize, (TTF_Font *font, int ptsize), (font, ptsize))
FG_LAZY(kTtf, void, TTF_SetFontStyle, (TTF_Font *font, int style), (font, style))
FG_LAZY(kTtf, int, TTF_SizeUTF8, (TTF_Font *font, const char *text, int *w, int *h), (font, text, w, h))
FG_LAZY(kTtf, int, TTF_WasInit, (void), ())
