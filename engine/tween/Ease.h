#pragma once
// Easing curves of the tween package. A curve maps the elapsed fraction t in [0, 1] to the
// progress of the value; the Back curves overshoot outside [0, 1] on purpose.
#include <string_view>

namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the package's default
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress at t (t is clamped to [0, 1]; 0 maps to 0 and 1 to 1 for every curve).
float EaseValue(Ease ease, float t);

// Name as written in prefabs and settings ("OutQuad"); parse ignores case. False when unknown.
const char* EaseName(Ease ease);
bool ParseEase(std::string_view text, Ease& out);

}  // namespace eng
