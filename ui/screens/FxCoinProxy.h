#pragma once
// One flying reward coin: it bursts out of the start point onto a ring, then streams into the
// money or diamond counter and goes back to the pool.
//
// Distances and speeds are in layout units of a tenth of the screen height, so the effect keeps
// its look at any window size.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvents.h"

namespace eng {
class Image;
}

class FxCoinProxy : public eng::ComponentT<FxCoinProxy> {
 public:
  eng::Weak<eng::Image> imgCoin;
  eng::Vec3 spawnPos{0.f};
  eng::Vec3 flyPos{0.f};
  eng::Vec3 targetPos{0.f};
  eng::TweenHandle tweener;
  bool canCollect = false;
  // Layout units per second.
  float speed = 5.0f;

  void SetData(const std::string& _iconStr);
  // radius in layout units; size is the coin's scale.
  void Spawn(const eng::Vec3& start, const eng::Vec3& target, float radius, float size);
  void Collect();
  void ClearData();
  void PointerEnter(eng::PointerEventData& data);

  // World units (window pixels under a screen canvas) per layout unit.
  static float WorldUnit();
};
