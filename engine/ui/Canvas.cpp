#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiUtil.h"

namespace eng {

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(CanvasScaler);
REGISTER_COMPONENT(CanvasGroup);

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::OnEnable() {
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}
void Canvas::OnDestroy() { OnDisable(); }
Canvas::~Canvas() { OnDisable(); }

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
  std::vector<Canvas*> out;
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
  renderMode_ = static_cast<RenderMode>(
      ReadEnumField(f, "renderMode", {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"}, static_cast<int>(renderMode_)));
  sortingOrder_ = static_cast<int>(f.GetInt("sortingOrder", sortingOrder_));
  overrideSorting_ = f.GetBool("overrideSorting", overrideSorting_);
}

// ---------------------------------------------------------------- CanvasScaler

float CanvasScaler::ComputeScale(Vec2 screen) const {
  if (uiScaleMode == UiScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
  Vec2 ref = referenceResolution;
  if (ref.x <= 0.f || ref.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
  float s = 1.f;
  switch (screenMatchMode) {
    case ScreenMatchMode::ShorterSide: s = std::min(screen.x, screen.y) / std::min(ref.x, ref.y); break;
    case ScreenMatchMode::MatchWidthOrHeight: {
      float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
      s = std::exp2(lw + (lh - lw) * std::clamp(matchWidthOrHeight, 0.f, 1.f));
      break;
    }
    case ScreenMatchMode::Expand: s = std::min(screen.x / ref.x, screen.y / ref.y); break;
    case ScreenMatchMode::Shrink: s = std::max(screen.x / ref.x, screen.y / ref.y); break;
  }
  return s > 0.f ? s : 1.f;
}

void CanvasScaler::LoadFields(const Fields& f) {
  uiScaleMode = static_cast<UiScaleMode>(
      ReadEnumField(f, "uiScaleMode", {"ConstantPixelSize", "ScaleWithScreenSize"}, static_cast<int>(uiScaleMode)));
  referenceResolution = f.GetVec2("referenceResolution", referenceResolution);
  screenMatchMode = static_cast<ScreenMatchMode>(ReadEnumField(
      f, "screenMatchMode", {"ShorterSide", "MatchWidthOrHeight", "Expand", "Shrink"}, static_cast<int>(screenMatchMode)));
  matchWidthOrHeight = f.GetFloat("matchWidthOrHeight", matchWidthOrHeight);
  scaleFactor = f.GetFloat("scaleFactor", scaleFactor);
}

// ---------------------------------------------------------------- CanvasGroup

void CanvasGroup::LoadFields(const Fields& f) {
  SetAlpha(f.GetFloat("alpha", alpha_));
  interactable = f.GetBool("interactable", interactable);
  blocksRaycasts = f.GetBool("blocksRaycasts", blocksRaycasts);
  ignoreParentGroups = f.GetBool("ignoreParentGroups", ignoreParentGroups);
}

float CanvasGroup::AlphaAt(const Node* node) {
  float a = 1.f;
  for (const Node* n = node; n; n = n->parent()) {
    const CanvasGroup* g = n->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    a *= g->alpha_;
    if (g->ignoreParentGroups) break;
  }
  return a;
}

bool CanvasGroup::InteractableAt(const Node* node) {
  for (const Node* n = node; n; n = n->parent()) {
    const CanvasGroup* g = n->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* node) {
  for (const Node* n = node; n; n = n->parent()) {
    const CanvasGroup* g = n->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->blocksRaycasts) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace eng
