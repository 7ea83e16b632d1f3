#pragma once
// Draws a scene as a pure function of its state: the camera's background (a colour or a
// vertical sky gradient), the 3D renderers' faces back to front (no depth buffer: by sorting
// layer, then distance), the world-space canvases farthest first, then the screen-space canvases
// by sorting order and hierarchy. Everything goes through a Backend2D, so the same code draws a
// window or an off-screen picture. Textures for sprites, labels and procedural shapes are made on
// first use and kept while used.
#include <memory>
#include <string>

namespace eng {

class Backend2D;
class Camera;
class Scene;

class Renderer {
 public:
  struct Stats {
    int faces = 0;       // 3D faces drawn
    int triangles = 0;   // all triangles submitted
    int uiElements = 0;  // images and texts drawn
    int textLines = 0;   // label lines drawn
    int drawCalls = 0;   // backend geometry calls
    int textures = 0;    // textures alive
    int textCacheSize = 0;
  };

  explicit Renderer(Backend2D& backend);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Through the scene's main camera (UI only when it has none).
  void Render(Scene& scene);
  void Render(Scene& scene, const Camera* camera);

  const Stats& stats() const;
  Backend2D& backend() const;
  // A line drawn over everything in the top-left corner on every frame; empty: none.
  void SetOverlay(std::string text);
  // Drops every cached texture (they are rebuilt on demand).
  void ClearCaches();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
