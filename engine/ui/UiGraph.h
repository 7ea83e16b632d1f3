#pragma once
// The visible UI of a scene as the renderer draws it and the raycast searches it: batches of
// elements, one batch per canvas (root canvases and nested ones with overrideSorting), in
// drawing order: world-space batches (by sortingOrder, then farthest first), then screen-space
// ones by sortingOrder and hierarchy order. Inside a batch elements are in hierarchy order, each
// with its world matrix, rectangle, inherited alpha, raycast blocking and clip chain.
// Run the layout pass (UiLayout::Run) first.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Scene;
class Node;
class Canvas;
class Graphic;

struct UiClip {
  Mat4 localToWorld{1.f};
  Rect rect;        // in the mask node's own space
  int parent = -1;  // enclosing clip, -1 for none
};

struct UiElement {
  Graphic* graphic = nullptr;
  Node* node = nullptr;
  Mat4 world{1.f};
  Rect rect;
  float alpha = 1.f;  // product of the canvas groups above
  bool blocksRaycasts = true;
  int clip = -1;  // index into the batch's clips
};

struct UiBatch {
  Canvas* canvas = nullptr;      // the canvas that orders this batch
  Canvas* rootCanvas = nullptr;  // the root canvas of its tree
  bool worldSpace = false;
  int sortingOrder = 0;
  float viewDepth = 0.f;  // world-space: depth of the canvas in front of its camera
  std::vector<int> hierarchyKey;
  std::vector<UiElement> elements;
  std::vector<UiClip> clips;
};

class UiGraph {
 public:
  static std::vector<UiBatch> Collect(const Scene& scene);
  // True when the point (in the world of the batch's canvas) lies inside every clip of the chain.
  static bool InsideClips(const UiBatch& batch, int clip, const Vec3& worldPoint);
  // Sibling indices from the scene root down to the node, for ordering by hierarchy.
  static std::vector<int> HierarchyKey(const Node* node);
};

}  // namespace eng
