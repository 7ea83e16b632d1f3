#pragma once
// The root of a tree of UI elements. A screen-space canvas covers the window and is drawn over
// the 3D scene, canvases in ascending sortingOrder (equal orders in hierarchy order), elements of
// one canvas in hierarchy order (a later sibling in front). A world-space canvas is a rectangle in
// 3D (its RectTransform's sizeDelta in its node's units, placed by its node's transform) drawn
// after the 3D objects, farthest first, and hit through the camera's ray.
// A canvas nested under another one is part of it, unless overrideSorting gives it an order of
// its own among the screen-space canvases.
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class Camera;
class Scene;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public ComponentT<Canvas> {
 public:
  ~Canvas() override;
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode m) { renderMode_ = m; }
  bool isWorldSpace() const { return renderMode_ == RenderMode::WorldSpace; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }
  // The camera that sees a world-space canvas (none: the scene's main camera).
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* camera);
  // The camera used for this canvas's raycasts and drawing when world-space.
  Camera* EventCamera() const;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // UI units to window pixels for a screen-space canvas (from its CanvasScaler, else 1).
  float ScaleFor(Vec2 screenSize) const;

  void LoadFields(const Fields& fields) override;

  // Enabled canvases of every scene, in the order they were enabled.
  static const std::vector<Canvas*>& All();
  static std::vector<Canvas*> RootCanvases(const Scene& scene);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Weak<Camera> worldCamera_;
};

}  // namespace eng
