/*
 * Draws scenes without a window: SDL's software renderer paints into a surface in memory, whose
 * pixels can be read back or saved as a PNG. Render marks the cached pixel copy stale and Pixels
 * refills it on demand, so several reads after one frame copy the surface once.
 */
#include "engine/platform/headless/OffscreenTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/render/PngEncode.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"

namespace eng {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
  // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which Pixel relies on.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    Log::Error(std::string("OffscreenTarget: cannot create a surface: ") + SDL_GetError());
  } else {
    renderer2d_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer2d_) Log::Error(std::string("OffscreenTarget: cannot create a software renderer: ") + SDL_GetError());
  }
  // Made even when SDL gave no renderer, so that the accessors below have an object to return.
  backend_ = std::make_unique<SdlBackend>(renderer2d_, true);
  renderer_ = std::make_unique<Renderer>(*backend_);
}

OffscreenTarget::~OffscreenTarget() {
  // Reverse order of creation: the renderer uses the backend, which was given renderer2d_, which
  // paints into surface_.
  renderer_.reset();
  backend_.reset();
  if (renderer2d_) SDL_DestroyRenderer(renderer2d_);
  if (surface_) SDL_FreeSurface(surface_);
}

Backend2D& OffscreenTarget::backend() { return *backend_; }
Renderer& OffscreenTarget::renderer() { return *renderer_; }

void OffscreenTarget::Render(Scene& scene) {
  if (!ok()) return;
  renderer_->Render(scene);
  pixelsValid_ = false;
}

void OffscreenTarget::Render(Scene& scene, const Camera* camera) {
  if (!ok()) return;
  renderer_->Render(scene, camera);
  pixelsValid_ = false;
}

const std::vector<uint8_t>& OffscreenTarget::Pixels() {
  if (!pixelsValid_) {
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    if (surface_) {
      SDL_LockSurface(surface_);
      // Goes row by row because the surface's pitch may exceed width * 4, while pixels_ is packed.
      // Without a surface the zeros remain.
      for (int y = 0; y < height_; ++y)
        std::memcpy(&pixels_[static_cast<size_t>(y) * width_ * 4],
                    static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch,
                    static_cast<size_t>(width_) * 4);
      SDL_UnlockSurface(surface_);
    }
    pixelsValid_ = true;
  }
  return pixels_;
}

Color32 OffscreenTarget::Pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  // At width 10, pixel (2, 1) starts at byte (10 + 2) * 4 = 48.
  const uint8_t* p = &Pixels()[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

bool OffscreenTarget::SavePng(const std::string& path) {
  if (!ok()) {
    Log::Error("OffscreenTarget: no picture to save to " + path);
    return false;
  }
  // A copy that is still current is packed, so it needs no pitch; the surface's own rows do.
  if (pixelsValid_ || !surface_) return SavePngFile(path, width_, height_, Pixels().data());
  // Straight from the drawn surface, without a copy of it.
  SDL_LockSurface(surface_);
  bool ok = SavePngFile(path, width_, height_, static_cast<const uint8_t*>(surface_->pixels),
                        static_cast<size_t>(surface_->pitch));
  SDL_UnlockSurface(surface_);
  return ok;
}

}  // namespace eng
