#pragma once
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace eng {

class Scene;

// The sun: shines along its node's forward axis. Shade = ambient + intensity * max(0, n . -dir).
// Without one the renderer uses a light from the upper left behind the camera.
class DirectionalLight : public ComponentT<DirectionalLight> {
 public:
  ~DirectionalLight() override;
  Color color = Color::White();
  float intensity = 0.45f;
  float ambient = 0.55f;
  Vec3 Direction() const;
  static DirectionalLight* Find(const Scene* scene);
  void LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
