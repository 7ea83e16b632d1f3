/*
 * Applies values to widgets and nodes behind a null check, so the result of a failed lookup can be
 * passed straight in. Changing one coordinate or angle reads the whole vector, replaces one
 * component and writes it all back. Both sprite setters go through one loader, which reports a
 * missing picture and still returns the null for them to pass on.
 */
#include "base/Util.h"

#include "base/LocalAssetMgr.h"
#include "engine/log/Log.h"
#include "engine/render/AtlasSpriteSource.h"
#include "engine/render/SpriteBillboard.h"
#include "engine/text/TextParse.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// The loader logs its own line for a missing sprite; this one names the pair asked for.
const eng::AtlasSprite* LoadSprite(const std::string& spriteName, const std::string& atlasName) {
  // The order flips here: this helper takes the sprite name first, Load_UISprite the atlas name
  // first.
  const eng::AtlasSprite* sprite = LocalAssetMgr::Instance()->Load_UISprite(atlasName, spriteName);
  if (!sprite) eng::Log::Error("Sprite is null " + atlasName + "/" + spriteName);
  return sprite;
}

void SetAxis(eng::Node* node, int axis, float v) {
  if (!node) return;
  eng::Vec3 p = node->position();
  // The axis index is 0 for x, 1 for y and 2 for z, as the SetPos and SetRot wrappers pass it.
  p[axis] = v;
  node->SetPosition(p);
}

void SetAngle(eng::Node* node, int axis, float angle) {
  if (!node) return;
  eng::Vec3 e = node->eulerAngles();
  e[axis] = angle;
  node->SetEulerAngles(e);
}

}  // namespace

void Util::SetText(eng::Text* text, const std::string& str) {
  if (text) text->SetText(str);
}

void Util::SetText(eng::Text* text, float number) {
  if (text) text->SetText(eng::ToText(number));
}

void Util::SetText(eng::Text* text, const eng::CivilTime& date) {
  if (text) text->SetText(eng::Format("{0}-{1}-{2}", date.year, date.month, date.day));
}

void Util::SetSprite(eng::Image* image, const std::string& spriteName, const std::string& atlasName, bool setNative) {
  if (!image) return;
  const eng::AtlasSprite* sprite = LoadSprite(spriteName, atlasName);
  image->SetSprite(sprite);
  // Without a sprite there is no size to take, so no resize is requested.
  if (sprite && setNative) image->SetNativeSize();
}

void Util::SetSprite(eng::SpriteBillboard* sr, const std::string& spriteName, const std::string& atlasName) {
  if (!sr) return;
  // The billboard takes its sprite through AtlasSpriteSource, so the loaded atlas sprite is
  // converted first, and a null from the loader goes the same way.
  sr->SetSprite(eng::AtlasSpriteSource::Convert(LoadSprite(spriteName, atlasName)));
}

bool Util::TryDoubleParse(std::string_view str, double& value) {
  double parsed = 0.0;
  // Parsing goes into a local, so whatever the parser writes on failure cannot reach value.
  switch (eng::ParseDouble(str, parsed)) {
    case eng::ParseStatus::Ok: value = parsed; return true;
    case eng::ParseStatus::Format:
      eng::Log::Error(std::string(str) + " Error:Input string was not in a correct format.");
      return false;
    case eng::ParseStatus::Overflow:
      eng::Log::Error(std::string(str) + " Error:Value was either too large or too small for a Double.");
      return false;
  }
  // Reached only by a status outside the three cases; it counts as a failure but logs nothing.
  return false;
}

void Util::SetActive(eng::Node* node, bool active) {
  // The comparison keeps panels that refresh often from calling SetActive when nothing changes.
  if (node && node->activeSelf() != active) node->SetActive(active);
}

void Util::SetPosX(eng::Node* node, float v) { SetAxis(node, 0, v); }
void Util::SetPosY(eng::Node* node, float v) { SetAxis(node, 1, v); }
void Util::SetPosZ(eng::Node* node, float v) { SetAxis(node, 2, v); }
void Util::SetRotX(eng::Node* go, float angle) { SetAngle(go, 0, angle); }
void Util::SetRotY(eng::Node* go, float angle) { SetAngle(go, 1, angle); }
void Util::SetRotZ(eng::Node* go, float angle) { SetAngle(go, 2, angle); }

void Util::SetAlpha(eng::Graphic* widget, float a) {
  if (widget) widget->SetAlpha(a);
}

void Util::SetRGB(eng::Graphic* widget, const eng::Color& color) {
  // The alpha carried by color is dropped: opaque red put on a widget at alpha 0.5 stays at 0.5.
  if (widget) widget->SetColor(color.WithAlpha(widget->alpha()));
}

void Util::SetScale(eng::Node* node, float scale) {
  if (node) node->SetLocalScale(eng::Vec3(scale));
}

void Util::AddListener(eng::EventTrigger* trigger, eng::UiEventType type,
                       std::function<void(eng::PointerEventData&)> action, const void* owner) {
  // Removal goes by type and owner, not by the function, so RemoveListener needs the same owner
  // pointer that was given here.
  if (trigger) trigger->AddListener(type, std::move(action), owner);
}

void Util::RemoveListener(eng::EventTrigger* trigger, eng::UiEventType type, const void* owner) {
  if (trigger) trigger->RemoveListeners(type, owner);
}
