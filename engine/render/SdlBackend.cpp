/*
 * Carries out the 2D backend's calls on an SDL renderer and keeps its textures in a map from id to
 * SDL texture. A frame starts with BeginFrame or BeginPartialFrame, takes clips, triangles and
 * fills, and ends with the matching end call, which presents or only flushes. Without an SDL
 * renderer the drawing calls do nothing, sizes are 0 and no textures are made.
 */
#include "engine/render/SdlBackend.h"

#include <SDL.h>

#include <cstring>

#include "engine/log/Log.h"

namespace eng {

// DrawTriangles hands Vertex2D arrays to SDL by a cast, so size and member offsets have to agree;
// a change to either struct stops the build here.
static_assert(sizeof(Vertex2D) == sizeof(SDL_Vertex), "Vertex2D must match SDL_Vertex");
static_assert(offsetof(Vertex2D, r) == offsetof(SDL_Vertex, color), "Vertex2D colour offset");
static_assert(offsetof(Vertex2D, u) == offsetof(SDL_Vertex, tex_coord), "Vertex2D uv offset");

SdlBackend::SdlBackend(SDL_Renderer* renderer, bool software) : renderer_(renderer), software_(software) {
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Needs the SDL renderer still alive: destroying that first would free its textures and leave
// these pointers dangling.
SdlBackend::~SdlBackend() {
  for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
}

int SdlBackend::width() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlBackend::height() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlBackend::BeginFrame(Color32 c) {
  if (!renderer_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Clears nothing, unlike BeginFrame, so new drawing lands on the picture already there.
void SdlBackend::BeginPartialFrame() {
  if (!renderer_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlBackend::EndFrame() {
  if (!renderer_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (present_)
    SDL_RenderPresent(renderer_);
  else
    SDL_RenderFlush(renderer_);
}

void SdlBackend::EndPartialFrame(const std::vector<ClipRect>& areas) {
  // Updating only some areas takes a window, the software renderer and presenting turned on;
  // otherwise, or with no areas, the whole frame ends the usual way.
  SDL_Window* window = renderer_ && software_ && present_ ? SDL_RenderGetWindow(renderer_) : nullptr;
  if (!window || areas.empty()) {
    EndFrame();
    return;
  }
  // The software renderer draws into the window's surface: only the areas drawn go to the screen.
  SDL_RenderSetClipRect(renderer_, nullptr);
  // SDL queues drawing commands; they must reach the surface before its areas are copied to the
  // window.
  SDL_RenderFlush(renderer_);
  std::vector<SDL_Rect> rects;
  rects.reserve(areas.size());
  for (const ClipRect& a : areas) rects.push_back(SDL_Rect{a.x, a.y, a.w, a.h});
  if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0) EndFrame();
}

// Returns 0 on failure, which is free to mean "no texture" because ids count up from 1.
TextureId SdlBackend::CreateTexture(int w, int h, const uint8_t* rgba) {
  if (!renderer_ || w <= 0 || h <= 0) return 0;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    Log::Error(std::string("SdlBackend: cannot create a texture: ") + SDL_GetError());
    return 0;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // Null pixels still give a valid texture, to be filled later by UpdateTexture. Rows are tightly
  // packed, 4 bytes a pixel.
  if (rgba) SDL_UpdateTexture(t, nullptr, rgba, w * 4);
  TextureId id = next_++;
  textures_[id] = Tex{t, w, h};
  return id;
}

// Replaces the whole texture, so rgba must hold w * h * 4 bytes of the size given at creation.
// Unknown ids and null pixels are ignored.
void SdlBackend::UpdateTexture(TextureId tex, const uint8_t* rgba) {
  auto it = textures_.find(tex);
  if (it == textures_.end() || !rgba) return;
  SDL_UpdateTexture(it->second.texture, nullptr, rgba, it->second.w * 4);
}

void SdlBackend::DestroyTexture(TextureId tex) {
  auto it = textures_.find(tex);
  if (it == textures_.end()) return;
  SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

void SdlBackend::SetClip(const ClipRect* clip) {
  if (!renderer_) return;
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
  if (r.w <= 0 || r.h <= 0) {
    // An empty clip must hide everything; SDL reads an empty rectangle as "no clip".
    r = SDL_Rect{-2, -2, 1, 1};
  }
  SDL_RenderSetClipRect(renderer_, &r);
}

// An id that is 0 or not in the map draws with the vertex colours alone.
void SdlBackend::DrawTriangles(TextureId tex, const Vertex2D* v, int nv, const int* idx, int ni, BlendMode blend) {
  if (!renderer_ || nv <= 0) return;
  SDL_Texture* t = nullptr;
  if (tex) {
    auto it = textures_.find(tex);
    if (it != textures_.end()) t = it->second.texture;
  }
  SDL_BlendMode mode = blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  // SDL_RenderGeometry takes the blend mode from the texture when there is one, else from the
  // renderer, so the mode is set where it will be read. It stays set, hence each call sets its
  // own.
  if (t)
    SDL_SetTextureBlendMode(t, mode);
  else
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(v), nv, idx, ni);
}

void SdlBackend::FillRect(const ClipRect& r, Color32 c) {
  if (!renderer_ || r.w <= 0 || r.h <= 0) return;
  // A fully opaque colour gives the same result without blending, so the fill can overwrite
  // directly.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_Rect rect{r.x, r.y, r.w, r.h};
  SDL_RenderFillRect(renderer_, &rect);
}

// Resizes rgba to the whole output, 4 bytes a pixel in tight rows. After a failed read the buffer
// has that size but its contents are not to be used.
bool SdlBackend::ReadPixels(std::vector<uint8_t>& rgba) {
  if (!renderer_) return false;
  int w = width(), h = height();
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  SDL_RenderFlush(renderer_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
    Log::Error(std::string("SdlBackend: cannot read pixels: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace eng
