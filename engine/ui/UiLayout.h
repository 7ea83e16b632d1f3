#pragma once
// The layout pass and the geometry of UI nodes. Run() places every screen-space canvas over the
// window, lets grid layouts place their children and keeps every RectTransform in line with its
// parent's rectangle. UiInput runs it before every raycast and the Renderer before every frame,
// so code may change sizes and anchors at any time.
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Node;
class Scene;
class Canvas;
class RectTransform;

class UiLayout {
 public:
  // The window size the UI was last laid out for (the Screen's size before the first layout).
  static Vec2 ScreenSize();
  static void Run(Scene& scene, Vec2 screenSize);

  // The node's rectangle in its own space (relative to its pivot). A node without a
  // RectTransform takes its parent's rectangle; a node outside any canvas has an empty one.
  static Rect LocalRect(const Node* node);
  // The rectangle a RectTransform gets inside a parent rectangle.
  static Rect RectIn(const RectTransform& rt, const Rect& parentRect);
  static bool IsRootCanvasNode(const Node* node);
  // The root canvas of the tree the node is in (the node's own if it is one); nullptr outside.
  static Canvas* RootCanvasOf(const Node* node);

  // ---- screen conversions (screen: window pixels, origin top-left, y down)
  // A point in the world of the node's canvas to the screen; false when behind the camera.
  static bool WorldToScreen(const Node* uiNode, const Vec3& world, Vec2& screen);
  // The screen point on the node's plane, in the node's own space; false when the ray misses it.
  static bool ScreenToLocal(const Node* node, Vec2 screen, Vec2& local, float* distance = nullptr);
  // Bounding box of the node's rectangle on the screen (y down); false when not on a canvas or
  // behind the camera.
  static bool ScreenRect(const Node* node, Rect& out);
  // Centre of the node's rectangle on the screen.
  static bool ScreenCenter(const Node* node, Vec2& out);
};

}  // namespace eng
