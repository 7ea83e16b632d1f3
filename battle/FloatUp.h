#pragma once
// The rise and fade of a short-lived label (the money over a paying shot): every time the node
// becomes active it starts over, rises at a steady rate and fades out over the last part of its life.
#include "engine/core/Component.h"

class FloatUp : public eng::ComponentT<FloatUp> {
 public:
  float rise = 3.f;       // units per second, upward in the world
  float life = 1.f;       // seconds until fully faded
  float fadeFrom = 0.5f;  // fraction of the life after which the fade begins
  float elapsed = 0.f;

  void LoadFields(const eng::Fields& f) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void SetAlpha(float a);
};
