#pragma once
// What the window code asks of the display it runs on.
struct SDL_Window;

namespace eng {

// Whether OpenGL would draw the window in software (GlWouldBeSoftware, asking the window's X
// server through the X library SDL has loaded); false where the display is not X11 or the
// library cannot be asked.
bool SoftwareGlForWindow(SDL_Window* window);

}  // namespace eng
