#pragma once
// An off-screen picture of a given size: SDL's software renderer on an RGBA surface, with no
// video driver and no display. The same pixels come out run after run, which is what picture
// tests and `--screenshot` need.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class Backend2D;
class Renderer;
class Scene;
class Camera;

class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool ok() const { return renderer2d_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  Backend2D& backend();
  Renderer& renderer();

  // Draws the scene through its main camera (or the given one).
  void Render(Scene& scene);
  void Render(Scene& scene, const Camera* camera);
  // The last picture, RGBA8 rows top-down.
  const std::vector<uint8_t>& Pixels();
  Color32 Pixel(int x, int y);
  bool SavePng(const std::string& path);

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer2d_ = nullptr;
  std::unique_ptr<Backend2D> backend_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<uint8_t> pixels_;
  bool pixelsValid_ = false;
};

}  // namespace eng
