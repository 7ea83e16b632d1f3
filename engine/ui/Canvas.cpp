/*
 * Keeps a global list of enabled canvases and answers questions about how they nest, which camera
 * they use and how they scale. Enabling adds a canvas; disabling, destruction and the destructor
 * all remove it, so the list holds no dangling pointers. Nesting is worked out by walking the
 * parents on each call, so nothing needs updating when nodes move.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiUtil.h"

namespace eng {

namespace {
std::vector<Canvas*>& Registry() {
  // Never destroyed: templates cached in other statics are destroyed at exit and unregister here.
  static auto* list = new std::vector<Canvas*>();
  return *list;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::OnEnable() {
  auto& r = Registry();
  // A repeated enable neither duplicates the entry nor changes its place in the order.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}
void Canvas::OnDestroy() { OnDisable(); }
// Removing an absent entry does nothing, so running this after OnDisable or OnDestroy is harmless.
Canvas::~Canvas() { OnDisable(); }

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
  std::vector<Canvas*> out;
  // The result follows the order of enabling, not sortingOrder; a caller that needs drawing order
  // must sort it.
  for (Canvas* c : Registry())
    if (c->node() && c->node()->scene() == &scene && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  return out;
}

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_.reset(camera); }

Camera* Canvas::EventCamera() const {
  if (Camera* c = worldCamera_.get()) return c;
  return Camera::Main(node() ? node()->scene() : nullptr);
}

bool Canvas::isRootCanvas() const {
  for (Node* n = node() ? node()->parent() : nullptr; n; n = n->parent()) {
    Canvas* c = n->GetComponent<Canvas>();
    if (c && c->enabled()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Node* n = node() ? node()->parent() : nullptr; n; n = n->parent()) {
    Canvas* c = n->GetComponent<Canvas>();
    // The walk goes on to the top, so the outermost enabled canvas wins. Disabled ones are passed
    // over: an enabled canvas above a disabled one is still the root.
    if (c && c->enabled()) root = c;
  }
  return root;
}

float Canvas::ScaleFor(Vec2 screenSize) const {
  if (const CanvasScaler* s = node() ? node()->GetComponent<CanvasScaler>() : nullptr)
    if (s->enabled()) return s->ComputeScale(screenSize);
  return 1.f;
}

void Canvas::LoadFields(const Fields& f) {
  renderMode_ = static_cast<RenderMode>(ReadEnumField(
      f, "renderMode", {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"}, static_cast<int>(renderMode_)));
  sortingOrder_ = static_cast<int>(f.GetInt("sortingOrder", sortingOrder_));
  overrideSorting_ = f.GetBool("overrideSorting", overrideSorting_);
}

}  // namespace eng
