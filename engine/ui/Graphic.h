#pragma once
// Base of the drawn UI elements (Image, Text): a colour, whether pointer hits stop on it, and the
// tint a button lays over it. What it covers is its node's layout rectangle.
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/UiRect.h"

namespace eng {

class RectTransform;

class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  // Whether pointer raycasts stop on this element (its alpha does not matter: an invisible
  // raycast target still catches taps).
  bool raycastTarget = true;
  // Multiplied over the colour; buttons use it for their pressed / disabled states.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }

  RectTransform* rectTransform() const;
  Rect rect() const;

 protected:
  // Reads color / alpha / raycastTarget.
  void LoadGraphicFields(const Fields& fields);

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
};

}  // namespace eng
