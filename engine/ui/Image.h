#pragma once
// A picture in a UI rectangle: a sprite (found by name through the installed SpriteSource, or set
// directly) tinted by the colour, or, without a sprite, a plain colour panel with optional
// rounded corners. Sliced draws the sprite's nine-slice borders unstretched; Filled shows only the
// fillAmount part of the picture (progress bars, radial timers).
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

struct AtlasSprite;

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

class Image : public ComponentT<Image, Graphic> {
 public:
  // The sprite drawn; resolved from spriteName on first use when only a name was given.
  SpritePtr sprite() const;
  void SetSprite(SpritePtr sprite);
  // An atlas sprite as the asset layer hands it out (nullptr clears the sprite).
  void SetSprite(const AtlasSprite* sprite);
  // Looks the name up through the installed SpriteSource now and again when drawn while it is
  // missing; an empty name clears the sprite.
  void SetSpriteName(const std::string& name);
  const std::string& spriteName() const { return spriteName_; }

  // Prefab field "imageType" ("type" is taken by the component's own name there).
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
  // Simple and Filled images keep the sprite's proportions inside the rectangle.
  bool preserveAspect = false;
  // Corner radius in UI units for sprite-less panels.
  float cornerRadius = 0.f;

  // Resizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  void LoadFields(const Fields& fields) override;

 private:
  mutable SpritePtr sprite_;
  std::string spriteName_;
  float fillAmount_ = 1.f;
};

}  // namespace eng
