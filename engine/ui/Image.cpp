/*
 * Keeps an image's sprite and sprite name in step, and loads its drawing settings. A name that
 * finds no sprite is kept, so sprite() can try again later.
 */
#include "engine/ui/Image.h"

#include "engine/core/Fields.h"
#include "engine/render/AtlasSpriteSource.h"
#include "engine/render/SpriteSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiUtil.h"

namespace eng {

SpritePtr Image::sprite() const {
  // The search repeats on each call until a sprite is found, then the result is cached.
  if (!sprite_ && !spriteName_.empty()) sprite_ = SpriteSource::Find(spriteName_);
  return sprite_;
}

void Image::SetSprite(SpritePtr sprite) {
  sprite_ = std::move(sprite);
  // The name follows the sprite; a stale name would make sprite() bring the old picture back after
  // a clear.
  spriteName_ = sprite_ ? sprite_->name : std::string();
}

void Image::SetSprite(const AtlasSprite* sprite) { SetSprite(AtlasSpriteSource::Convert(sprite)); }

void Image::SetSpriteName(const std::string& name) {
  spriteName_ = name;
  sprite_ = name.empty() ? nullptr : SpriteSource::Find(name);
}

void Image::SetNativeSize() {
  SpritePtr s = sprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  // With both anchors at one point, sizeDelta is the plain size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(Vec2(static_cast<float>(s->width), static_cast<float>(s->height)));
}

void Image::LoadFields(const Fields& f) {
  LoadGraphicFields(f);
  if (f.Has("sprite")) SetSpriteName(f.GetString("sprite", ""));
  // In a prefab "type" names the component itself, so the image type is written "imageType" there.
  type = static_cast<ImageType>(ReadEnumField(f, "type", {"Simple", "Sliced", "Filled"}, static_cast<int>(type)));
  // The value read above is the fallback, so imageType wins when both are given.
  type = static_cast<ImageType>(ReadEnumField(f, "imageType", {"Simple", "Sliced", "Filled"}, static_cast<int>(type)));
  fillMethod = static_cast<FillMethod>(
      ReadEnumField(f, "fillMethod", {"Horizontal", "Vertical", "Radial360"}, static_cast<int>(fillMethod)));
  fillOrigin = static_cast<int>(f.GetInt("fillOrigin", fillOrigin));
  fillClockwise = f.GetBool("fillClockwise", fillClockwise);
  SetFillAmount(f.GetFloat("fillAmount", fillAmount_));
  preserveAspect = f.GetBool("preserveAspect", preserveAspect);
  cornerRadius = f.GetFloat("cornerRadius", cornerRadius);
}

}  // namespace eng
