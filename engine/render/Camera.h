#pragma once
// A perspective camera. The engine's world is left-handed with Y up and Z forward: the camera
// looks along its node's +Z, +X is to its right and +Y up.
//
// Screen positions are pixels with the origin at the top-left of the window, x growing right and
// y growing DOWN; WorldToScreenPoint returns (x, y, depth) where depth is the distance in front
// of the camera along its forward axis (negative behind it). The viewport defaults to the window
// size (eng::Screen); every conversion also takes an explicit viewport size.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace eng {

class Scene;

struct Ray {
  Vec3 origin{0.f};
  Vec3 direction{0.f, 0.f, 1.f};  // unit length
  Vec3 GetPoint(float t) const { return origin + direction * t; }
};

class Camera : public ComponentT<Camera> {
 public:
  ~Camera() override;

  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  Color backgroundColor = Color::FromHex("#7EC8F2");
  // When set, the background is a vertical gradient from skyTop at the top of the screen to
  // skyHorizon at the bottom instead of the plain background colour.
  bool skyGradient = false;
  Color skyTop = Color::FromHex("#7EC8F2");
  Color skyHorizon = Color::FromHex("#E3F4FF");
  // Lower depth wins the main camera.
  int depth = 0;
  // Node layers (bit n = layer n) this camera draws.
  uint32_t cullingMask = 0xFFFFFFFFu;

  // The active camera of the scene with the lowest depth (first enabled on ties); nullptr if none.
  static Camera* Main(const Scene* scene);
  static Camera* Main();  // of the current scene

  static Vec2 DefaultViewport();  // the window size
  Vec3 WorldToScreenPoint(const Vec3& world) const { return WorldToScreenPoint(world, DefaultViewport()); }
  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 viewport) const;
  // The ray from the camera through a screen point.
  Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(screen, DefaultViewport()); }
  Ray ScreenPointToRay(Vec2 screen, Vec2 viewport) const;
  Ray ScreenToWorldRay(Vec2 screen) const { return ScreenPointToRay(screen); }
  // The world point at screen (x, y) and the given depth in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const { return ScreenToWorldPoint(screen, DefaultViewport()); }
  Vec3 ScreenToWorldPoint(const Vec3& screen, Vec2 viewport) const;

  // World to camera space (camera at the origin looking along +Z, no scale).
  Mat4 WorldToCameraMatrix() const;
  // Pixels per unit of x/z or y/z: half the viewport height over tan(fov / 2).
  float FocalPixels(Vec2 viewport) const;

  void LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
