/*
 * Lays out the canvases of a scene and answers geometric questions about their nodes. Run stores
 * the window size, places each root canvas and walks down its tree, handing every active child its
 * parent's rectangle. The queries do not read stored rectangles: they climb to the root canvas and
 * work the sizes out again. Their conversions also use node matrices, which fit the window only
 * after Run has placed the screen-space canvases.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Until the first Run sets this flag, ScreenSize ignores g_size. Both are shared by all scenes, so
// the latest Run decides.
bool g_haveSize = false;
Vec2 g_size{540.f, 960.f};

// A disabled canvas counts as no canvas.
Canvas* EnabledCanvas(const Node* n) {
  Canvas* c = n->GetComponent<Canvas>();
  return (c && c->enabled()) ? c : nullptr;
}

Rect RootCanvasRect(const Node* node, const Canvas& canvas) {
  if (canvas.isWorldSpace()) {
    const RectTransform* rt = node->GetComponent<RectTransform>();
    if (!rt) return Rect();
    // No parent rectangle applies here, so sizeDelta alone is the size, laid around the pivot.
    Vec2 size = rt->sizeDelta();
    return Rect(-rt->pivot().x * size.x, -rt->pivot().y * size.y, size.x, size.y);
  }
  Vec2 screen = UiLayout::ScreenSize();
  float s = canvas.ScaleFor(screen);
  // The window in canvas units, centred on the node: 1080 x 1920 at scale 2 gives 540 x 960 with
  // its corner at (-270, -480).
  Vec2 size = screen / s;
  return Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
}

void PlaceScreenCanvas(Canvas& canvas, Vec2 screen) {
  Node* n = canvas.node();
  float s = canvas.ScaleFor(screen);
  // The rectangle is centred on the node, so the middle of the window plus scale s makes it cover
  // the window exactly.
  n->SetPosition(Vec3(screen.x * 0.5f, screen.y * 0.5f, 0.f));
  n->SetRotation(QuatIdentity());
  // Divides out the parent's scale so that the world scale comes to s: with s = 3 under a parent
  // scaled by 2, the local scale is 1.5. A parent scale near zero is left out to avoid an infinite
  // result.
  Vec3 ps = n->parent() ? n->parent()->lossyScale() : Vec3(1.f);
  auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
  n->SetLocalScale(Vec3(safeDiv(s, ps.x), safeDiv(s, ps.y), safeDiv(1.f, ps.z)));
}

void LayoutChildren(Node& parent, const Rect& parentRect) {
  for (auto& chp : parent.children()) {
    Node& ch = *chp;
    if (!ch.activeSelf()) continue;
    // A node without a RectTransform hands its parent's rectangle on to its children.
    Rect r = parentRect;
    if (const RectTransform* rt = ch.GetComponent<RectTransform>()) {
      rt->Sync(parentRect);
      r = UiLayout::RectIn(*rt, parentRect);
    }
    // Before the descent, so the children are laid out with the places the grid gave them.
    if (GridLayoutGroup* g = ch.GetComponent<GridLayoutGroup>())
      if (g->enabled()) g->Arrange(r);
    LayoutChildren(ch, r);
  }
}

// A ray in the world of the node's root canvas through a screen point.
bool CanvasRay(const Node* node, Vec2 screen, Ray& ray) {
  Canvas* root = UiLayout::RootCanvasOf(node);
  if (!root) return false;
  Vec2 size = UiLayout::ScreenSize();
  if (root->isWorldSpace()) {
    Camera* cam = root->EventCamera();
    if (!cam) return false;
    ray = cam->ScreenPointToRay(screen, size);
    return true;
  }
  // Screen-space canvases live in window pixels with y up.
  ray.origin = Vec3(screen.x, size.y - screen.y, -1.0e6f);
  ray.direction = Vec3(0.f, 0.f, 1.f);
  return true;
}
}  // namespace

Vec2 UiLayout::ScreenSize() {
  if (!g_haveSize)
    return Vec2(static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height())));
  return g_size;
}

void UiLayout::Run(Scene& scene, Vec2 screenSize) {
  g_haveSize = true;
  // At least one pixel each way, so a window of size zero cannot produce empty canvases or
  // divisions by zero.
  g_size = Vec2(std::max(1.f, screenSize.x), std::max(1.f, screenSize.y));
  for (Canvas* c : Canvas::RootCanvases(scene)) {
    Node* n = c->node();
    if (!c->isWorldSpace()) PlaceScreenCanvas(*c, g_size);
    Rect r = RootCanvasRect(n, *c);
    // LayoutChildren looks only at the grids of children, so the root's own is arranged here.
    if (GridLayoutGroup* g = n->GetComponent<GridLayoutGroup>())
      if (g->enabled()) g->Arrange(r);
    LayoutChildren(*n, r);
  }
}

bool UiLayout::IsRootCanvasNode(const Node* node) {
  if (!node) return false;
  Canvas* c = EnabledCanvas(node);
  return c && c->isRootCanvas();
}

Canvas* UiLayout::RootCanvasOf(const Node* node) {
  Canvas* root = nullptr;
  // Climbs all the way up and overwrites on the way, so the topmost enabled canvas wins.
  for (const Node* n = node; n; n = n->parent())
    if (Canvas* c = EnabledCanvas(n)) root = c;
  return root;
}

Rect UiLayout::RectIn(const RectTransform& rt, const Rect& pr) {
  // The anchors take a share of the parent and sizeDelta is added: anchors 0 to 1 in a width of
  // 400 with sizeDelta -20 give 380, and pivot 0.5 puts x at -190. Equal anchors leave sizeDelta
  // alone.
  Vec2 size = (rt.anchorMax() - rt.anchorMin()) * pr.size() + rt.sizeDelta();
  Vec2 pv = rt.pivot();
  return Rect(-pv.x * size.x, -pv.y * size.y, size.x, size.y);
}

Rect UiLayout::LocalRect(const Node* node) {
  if (!node) return Rect();
  if (Canvas* c = EnabledCanvas(node))
    if (c->isRootCanvas()) return RootCanvasRect(node, *c);
  // The recursion ends at a root canvas, or above the topmost node with an empty rectangle.
  Rect parentRect = node->parent() ? LocalRect(node->parent()) : Rect();
  if (const RectTransform* rt = node->GetComponent<RectTransform>()) return RectIn(*rt, parentRect);
  return parentRect;
}

bool UiLayout::WorldToScreen(const Node* uiNode, const Vec3& world, Vec2& screen) {
  Canvas* root = RootCanvasOf(uiNode);
  if (!root) return false;
  Vec2 size = ScreenSize();
  if (root->isWorldSpace()) {
    Camera* cam = root->EventCamera();
    if (!cam) return false;
    Vec3 p = cam->WorldToScreenPoint(world, size);
    // Written even when the result is false, so callers must check the return value.
    screen = Vec2(p.x, p.y);
    return p.z > 0.f;
  }
  screen = Vec2(world.x, size.y - world.y);
  return true;
}

bool UiLayout::ScreenToLocal(const Node* node, Vec2 screen, Vec2& local, float* distance) {
  Ray ray;
  if (!node || !CanvasRay(node, screen, ray)) return false;
  // In the node's space its plane is z = 0, which makes the hit a single division.
  Mat4 inv = node->WorldToLocalMatrix();
  Vec3 o = Vec3(inv * Vec4(ray.origin, 1.f));
  Vec3 d = Vec3(inv * Vec4(ray.direction, 0.f));
  if (std::fabs(d.z) <= 1e-5f * glm::length(d)) return false;  // edge-on
  float t = -o.z / d.z;
  if (t < 0.f) return false;
  Vec3 p = o + d * t;
  local = Vec2(p.x, p.y);
  // Measured in the world for world-space canvases; 0 for screen-space ones.
  if (distance) {
    Vec3 w = Vec3(node->LocalToWorldMatrix() * Vec4(p, 1.f));
    Canvas* root = RootCanvasOf(node);
    *distance = (root && root->isWorldSpace()) ? glm::length(w - ray.origin) : 0.f;
  }
  return true;
}

bool UiLayout::ScreenRect(const Node* node, Rect& out) {
  if (!node || !RootCanvasOf(node)) return false;
  Rect r = LocalRect(node);
  Mat4 m = node->LocalToWorldMatrix();
  // All four corners are converted, since a rotated or tilted rectangle may have its extremes at
  // any of them. One corner behind the camera fails the whole call.
  Vec2 pts[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  Vec2 mn(1e30f), mx(-1e30f);
  for (auto& p : pts) {
    Vec2 s;
    if (!WorldToScreen(node, Vec3(m * Vec4(p, 0.f, 1.f)), s)) return false;
    mn = glm::min(mn, s);
    mx = glm::max(mx, s);
  }
  out = Rect::MinMax(mn, mx);
  return true;
}

bool UiLayout::ScreenCenter(const Node* node, Vec2& out) {
  if (!node || !RootCanvasOf(node)) return false;
  // The rectangle's centre, not the pivot: with pivot (0, 0) and size 100 x 40 it is (50, 20) in
  // the node's space.
  Rect r = LocalRect(node);
  Vec3 w = Vec3(node->LocalToWorldMatrix() * Vec4(r.center(), 0.f, 1.f));
  return WorldToScreen(node, w, out);
}

}  // namespace eng
