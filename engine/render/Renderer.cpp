/*
 * Runs one frame from start to end: UI layout first, then background, 3D faces, UI and overlay
 * into a shared batcher, and last the eviction of unused cache entries. The counter, stats and
 * picture size are renewed before anything is laid out or drawn. The public class only forwards to
 * Impl.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/Backend2D.h"
#include "engine/render/Batcher.h"
#include "engine/render/Camera.h"
#include "engine/render/Pass3D.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiPass.h"
#include "engine/ui/UiLayout.h"

namespace eng {

using render::ToColor32;

// The frame's state and the parts, in the order a frame runs them.
struct Renderer::Impl {
  explicit Impl(Backend2D& b) : backend(b) {}
  ~Impl() { ReleaseAll(); }

  Backend2D& backend;
  Stats stats;
  int64_t frame = 0;
  float width = 1.f, height = 1.f;
  // Members are built in declaration order, so the state above must precede the parts made from
  // it, and the caches and batcher must precede the two passes that take them.
  render::TextureCache textures{backend, frame};
  render::TextCache texts{frame};
  render::Batcher batcher{backend, stats, width, height};
  render::Pass3D pass3d{backend, stats, width, height, textures, batcher};
  render::UiPass ui{stats, width, height, textures, texts, batcher};

  void ReleaseAll() {
    textures.ReleaseAll();
    texts.ReleaseAll();
  }

  void Render(Scene& scene, const Camera* cam) {
    ++frame;
    stats = Stats();
    // A backend without an output can report 0; the floor of 1 keeps the layout size positive.
    width = static_cast<float>(std::max(1, backend.width()));
    height = static_cast<float>(std::max(1, backend.height()));
    UiLayout::Run(scene, Vec2(width, height));
    Color32 bg = cam ? ToColor32(cam->backgroundColor) : Color32{0, 0, 0, 255};
    bg.a = 255;
    backend.BeginFrame(bg);
    batcher.Reset();
    pass3d.DrawBackground(cam);
    if (cam && cam->node()) pass3d.Draw3D(scene, *cam);
    ui.DrawUi(scene, cam);
    ui.DrawOverlay();
    batcher.Finish();
    backend.EndFrame();
    // Evicted after drawing, when whatever this frame used has its new stamp; the counts below
    // cover what remains.
    texts.Evict();
    textures.Evict();
    stats.textures = textures.size();
    stats.textCacheSize = texts.size();
  }
};

Renderer::Renderer(Backend2D& backend) : impl_(std::make_unique<Impl>(backend)) {}
Renderer::~Renderer() = default;

void Renderer::Render(Scene& scene) { impl_->Render(scene, Camera::Main(&scene)); }
void Renderer::Render(Scene& scene, const Camera* camera) { impl_->Render(scene, camera); }
const Renderer::Stats& Renderer::stats() const { return impl_->stats; }
Backend2D& Renderer::backend() const { return impl_->backend; }
void Renderer::SetOverlay(std::string text) { impl_->ui.overlay = std::move(text); }
void Renderer::ClearCaches() {
  impl_->ReleaseAll();
  impl_->textures.ClearCircles();
}

}  // namespace eng
