#pragma once
// The UI part of a frame: every canvas's images and labels in drawing order (world-space
// canvases through the scene's camera, farthest first, then the screen-space ones), clipped by
// their masks; and the overlay line on top of everything.
#include <string>
#include <vector>

#include "engine/render/Batcher.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiMesh.h"
#include "engine/ui/UiGraph.h"

namespace eng {
class Camera;
class Image;
class Scene;
class Text;
}  // namespace eng

namespace eng::render {

class UiPass {
 public:
  UiPass(Renderer::Stats& s, const float& w, const float& h, TextureCache& t, TextCache& tc, Batcher& batch)
      : stats(s), width(w), height(h), textures_(t), texts_(tc), batcher_(batch) {}

  void DrawUi(const Scene& scene, const Camera* renderCam);
  // A line of text in the top-left corner over everything (the window's F3 overlay).
  void DrawOverlay();
  std::string overlay;

 private:
  struct ElementView {
    const UiElement* e = nullptr;
    const Camera* cam = nullptr;  // world-space canvases
    Mat4 camView{1.f};
    float focal = 1.f;
    float nearZ = 0.01f;
    bool snap = false;  // axis-aligned screen-space element: snap labels to whole pixels
  };

  bool ToScreen(const ElementView& ev, Vec2 local, Vec2& out) const;
  bool ClipFor(const UiBatch& b, int clip, const ElementView& ev, ClipRect& out);
  void EmitLocal(const ElementView& ev, const std::vector<MeshPolygon>& polys, TextureId tex, const ClipRect* clip,
                 Color32 color);
  void DrawImage(const ElementView& ev, const Image& img, const ClipRect* clip, float pixelScale);
  void DrawText(const ElementView& ev, const Text& t, const ClipRect* clip, float pixelScale);
  void DrawGlyphs(const ElementView& ev, const PixelImagePtr& img, float x, float y, float ps, const ClipRect* clip,
                  Color32 color);

  TextureId TextureFor(const PixelImagePtr& img) { return textures_.TextureFor(img); }
  PixelImagePtr Circle(int r) { return textures_.Circle(r); }
  void Emit(TextureId tex, const ClipRect* clip, const ScreenPoly& poly, const Color32* colors, Color32 color) {
    batcher_.Emit(tex, clip, poly, colors, color);
  }
  const TextLayoutResult& LayoutFor(const Text& t, const TextLayoutParams& p, bool& ok) {
    return texts_.LayoutFor(t, p, ok);
  }
  PixelImagePtr LineImage(const std::string& line, int px, bool bold, int outline) {
    return texts_.LineImage(line, px, bold, outline);
  }
  PixelImagePtr OutlinedLineImage(const std::string& line, int px, bool bold, int outline, Color32 fill, Color32 rim) {
    return texts_.OutlinedLineImage(line, px, bold, outline, fill, rim);
  }

  Renderer::Stats& stats;
  const float& width;
  const float& height;
  TextureCache& textures_;
  TextCache& texts_;
  Batcher& batcher_;
};

}  // namespace eng::render
