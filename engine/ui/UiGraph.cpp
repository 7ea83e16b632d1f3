/*
 * Turns a scene's canvases into sorted batches of drawable elements. Collect starts a batch for
 * each root canvas, and Walk goes down its nodes depth first, adding graphics parent before child
 * and passing opacity, raycast blocking and the current clip down by value, so siblings do not
 * affect each other. A nested canvas with its own sorting gets a separate batch. Clips form chains
 * of indices within their batch, which InsideClips follows to test a point.
 */
#include "engine/ui/UiGraph.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiLayout.h"

namespace eng {

namespace {

struct WalkState {
  float alpha;
  bool blocks;
  int clip;
};

void Walk(Node& n, const Mat4& world, WalkState st, UiBatch& batch, std::vector<UiBatch>& out, bool isBatchRoot);

void StartBatch(Canvas& canvas, Canvas& root, const Mat4& world, WalkState st, std::vector<UiBatch>& out) {
  UiBatch b;
  b.canvas = &canvas;
  b.rootCanvas = &root;
  b.worldSpace = root.isWorldSpace();
  b.sortingOrder = canvas.sortingOrder();
  b.hierarchyKey = UiGraph::HierarchyKey(canvas.node());
  if (b.worldSpace) {
    if (Camera* cam = root.EventCamera()) {
      Vec3 c = Vec3(cam->WorldToCameraMatrix() * Vec4(Vec3(world[3]), 1.f));
      b.viewDepth = c.z;
    }
  }
  // Clip indices refer to the batch's own list, so a new batch starts unclipped and masks above a
  // nested canvas do not apply to it.
  st.clip = -1;
  size_t index = out.size();
  out.push_back(std::move(b));
  // Walk into a local batch: out may grow (nested batches) while we fill it.
  UiBatch local = std::move(out[index]);
  Walk(*canvas.node(), world, st, local, out, true);
  out[index] = std::move(local);
}

void Walk(Node& n, const Mat4& world, WalkState st, UiBatch& batch, std::vector<UiBatch>& out, bool isBatchRoot) {
  if (!isBatchRoot) {
    Canvas* c = n.GetComponent<Canvas>();
    // World-space batches are not split: a nested canvas there stays in its root's batch.
    if (c && c->enabled() && c->overrideSorting() && !batch.worldSpace) {
      StartBatch(*c, *batch.rootCanvas, world, st, out);
      return;
    }
  }
  if (const CanvasGroup* g = n.GetComponent<CanvasGroup>()) {
    if (g->enabled()) {
      // With a parent at 0.5 and a group at 0.5 the result is 0.25, or 0.5 when parent groups are
      // ignored.
      if (g->ignoreParentGroups) {
        st.alpha = g->alpha();
        st.blocks = g->blocksRaycasts;
      } else {
        st.alpha *= g->alpha();
        st.blocks = st.blocks && g->blocksRaycasts;
      }
    }
  }
  Rect rect;
  bool haveRect = false;
  // Handled before the graphics, so a mask also clips the graphics on its own node.
  if (const RectMask* m = n.GetComponent<RectMask>()) {
    if (m->enabled()) {
      rect = UiLayout::LocalRect(&n);
      haveRect = true;
      UiClip clip;
      clip.localToWorld = world;
      clip.rect = rect;
      clip.parent = st.clip;
      batch.clips.push_back(clip);
      st.clip = static_cast<int>(batch.clips.size()) - 1;
    }
  }
  for (auto& comp : n.components()) {
    auto* g = dynamic_cast<Graphic*>(comp.get());
    if (!g || !g->enabled()) continue;
    if (!haveRect) {
      rect = UiLayout::LocalRect(&n);
      haveRect = true;
    }
    UiElement e;
    e.graphic = g;
    e.node = &n;
    e.world = world;
    e.rect = rect;
    e.alpha = st.alpha;
    e.blocksRaycasts = st.blocks;
    e.clip = st.clip;
    batch.elements.push_back(e);
  }
  for (auto& ch : n.children()) {
    // Skipping an inactive child skips its whole subtree.
    if (!ch->activeSelf()) continue;
    Walk(*ch, world * ch->LocalMatrix(), st, batch, out, false);
  }
}

bool BatchLess(const UiBatch& a, const UiBatch& b) {
  if (a.worldSpace != b.worldSpace) return a.worldSpace;  // world-space canvases first
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  if (a.worldSpace && a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;  // far first
  // Keys compare element by element, so {0, 2} comes before its child {0, 2, 1}, and that before
  // {0, 3}: the order of the node tree.
  return a.hierarchyKey < b.hierarchyKey;
}

}  // namespace

std::vector<int> UiGraph::HierarchyKey(const Node* node) {
  std::vector<int> key;
  for (const Node* n = node; n; n = n->parent()) key.push_back(n->GetSiblingIndex());
  std::reverse(key.begin(), key.end());
  return key;
}

std::vector<UiBatch> UiGraph::Collect(const Scene& scene) {
  std::vector<UiBatch> out;
  for (Canvas* c : Canvas::RootCanvases(scene)) {
    Node* n = c->node();
    // Starts from the parent's values because Walk applies the canvas node's own group; starting
    // at the node would count its alpha twice.
    WalkState st{CanvasGroup::AlphaAt(n->parent()), CanvasGroup::BlocksRaycastsAt(n->parent()), -1};
    StartBatch(*c, *c, n->LocalToWorldMatrix(), st, out);
  }
  std::stable_sort(out.begin(), out.end(), BatchLess);
  return out;
}

// The point must lie inside every rectangle of the chain, each tested in its own local space with
// depth ignored. A clip of -1 means unclipped and passes.
bool UiGraph::InsideClips(const UiBatch& batch, int clip, const Vec3& p) {
  while (clip >= 0 && clip < static_cast<int>(batch.clips.size())) {
    const UiClip& c = batch.clips[static_cast<size_t>(clip)];
    Vec3 local = Vec3(glm::inverse(c.localToWorld) * Vec4(p, 1.f));
    if (!c.rect.Contains(Vec2(local.x, local.y))) return false;
    clip = c.parent;
  }
  return true;
}

}  // namespace eng
