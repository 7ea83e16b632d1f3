#pragma once
// The SDL implementation of the 2D backend over an SDL renderer: a window's (hardware or
// software) or a software renderer on an RGBA surface for off-screen pictures. It does not own
// the SDL renderer.
#include <map>

#include "engine/render/Backend2D.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlBackend : public Backend2D {
 public:
  SdlBackend(SDL_Renderer* renderer, bool software);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  int width() const override;
  int height() const override;
  bool isSoftware() const override { return software_; }
  // The software renderer draws into a surface of its own, which keeps the picture.
  bool keepsPicture() const override { return software_; }
  void BeginFrame(Color32 clear) override;
  void BeginPartialFrame() override;
  void EndFrame() override;
  void EndPartialFrame(const std::vector<ClipRect>& areas) override;
  TextureId CreateTexture(int w, int h, const uint8_t* rgba) override;
  void UpdateTexture(TextureId tex, const uint8_t* rgba) override;
  void DestroyTexture(TextureId tex) override;
  void SetClip(const ClipRect* clip) override;
  void DrawTriangles(TextureId tex, const Vertex2D* vertices, int vertexCount, const int* indices, int indexCount,
                     BlendMode blend) override;
  void FillRect(const ClipRect& rect, Color32 color) override;
  bool ReadPixels(std::vector<uint8_t>& rgba) override;

  // Whether EndFrame presents (a window) or only flushes (a surface).
  void SetPresentOnEnd(bool on) { present_ = on; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }

 private:
  struct Tex {
    SDL_Texture* texture;
    int w, h;
  };
  SDL_Renderer* renderer_;
  bool software_;
  bool present_ = false;
  std::map<TextureId, Tex> textures_;
  TextureId next_ = 1;
};

}  // namespace eng
