#pragma once
// Moves a screen panel clear of the notch of a tall phone screen: on a screen narrower than 1:2
// the panel's anchored position moves up by AdaptMoveY (a negative value moves it down).
#include <cstdint>

#include "engine/core/Component.h"

class SafeAdapt : public eng::ComponentT<SafeAdapt> {
 public:
  enum class Device : int32_t { Phone = 0, PhoneX = 1, Ipad = 2 };
  Device device = Device::Phone;
  float AdaptMoveY = 0.f;

  // The kind of screen for a width / height ratio.
  static Device DeviceFor(float ratio);
  void LoadFields(const eng::Fields& f) override;

 protected:
  void Awake() override;
};
