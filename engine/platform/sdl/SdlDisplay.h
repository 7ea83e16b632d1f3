#pragma once
// What the window code asks of the display it runs on.
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

// Whether OpenGL would draw the window in software (GlWouldBeSoftware, asking the window's X
// server through the X library SDL has loaded); false where the display is not X11 or the
// library cannot be asked.
bool SoftwareGlForWindow(SDL_Window* window);

// What OpenGL names its renderer ("llvmpipe (LLVM 15.0.6, 256 bits)", a card's name) when the SDL
// renderer draws with OpenGL, else empty.
std::string OpenGlRendererName(SDL_Renderer* renderer);

}  // namespace eng
