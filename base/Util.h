#pragma once
// Widget and scene-node helpers every layer above shares: find a component by child path, set
// texts (plain, formatted, a number, a date) and pictures (UI and world sprites), show and hide,
// set one coordinate, angle, alpha or colour, bind pointer handlers, and the reporting double
// parse. A missing widget or node is ignored everywhere, so a template without some optional
// node still works.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/render/Color.h"
#include "engine/text/DateText.h"
#include "engine/text/NumText.h"
#include "engine/ui/UiEvents.h"

namespace eng {
class Text;
class Image;
class Graphic;
class EventTrigger;
class SpriteBillboard;
}  // namespace eng

class Util {
 public:
  Util() = delete;

  // The T component of the node at the slash path below obj; nullptr when either is missing.
  template <class T>
  static T* GetChildControl(const eng::Node* obj, std::string_view path) {
    eng::Node* n = obj ? obj->Find(path) : nullptr;
    return n ? n->GetComponent<T>() : nullptr;
  }
  // The T component of go, adding one first when it has none.
  template <class T>
  static T* AddMissingComponent(eng::Node* go) {
    if (!go) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
  }

  static void SetText(eng::Text* text, const std::string& str);
  // The text composed from the pattern and its arguments ("{0} of {1}").
  template <class... Args>
  requires(sizeof...(Args) > 0) static void SetText(eng::Text* text, std::string_view format, const Args&... objs) {
    if (text) SetText(text, eng::Format(format, objs...));
  }
  // The number's default text (general format, up to 7 significant digits: 0.1f shows "0.1").
  static void SetText(eng::Text* text, float number);
  // "{0}-{1}-{2}" with year, month and day, unpadded: 2026-1-5.
  static void SetText(eng::Text* text, const eng::CivilTime& date);

  // Puts the sprite Atlas/<atlasName>/<spriteName> on the image; a missing sprite logs
  // "Sprite is null <atlas>/<name>" (after the loader's own line) and clears the picture. With
  // setNative the image takes the sprite's own pixel size.
  static void SetSprite(eng::Image* image, const std::string& spriteName, const std::string& atlasName = "UI",
                        bool setNative = false);
  // The same for a sprite drawn in the world.
  static void SetSprite(eng::SpriteBillboard* sr, const std::string& spriteName, const std::string& atlasName = "UI");

  // Reads str as a double into value and returns true. On failure logs str + " Error:" and the
  // reason at error level, leaves value as it was and returns false.
  static bool TryDoubleParse(std::string_view str, double& value);

  // Shows or hides the node unless it is already in that state.
  static void SetActive(eng::Node* node, bool active);
  // One coordinate of the node's world position.
  static void SetPosX(eng::Node* node, float v);
  static void SetPosY(eng::Node* node, float v);
  static void SetPosZ(eng::Node* node, float v);
  // One angle (degrees) of the node's world rotation.
  static void SetRotX(eng::Node* go, float angle);
  static void SetRotY(eng::Node* go, float angle);
  static void SetRotZ(eng::Node* go, float angle);
  // The widget's alpha, keeping its colour; its colour, keeping its alpha.
  static void SetAlpha(eng::Graphic* widget, float a);
  static void SetRGB(eng::Graphic* widget, const eng::Color& color);
  // A uniform local scale.
  static void SetScale(eng::Node* node, float scale);

  static void AddListener(eng::EventTrigger* trigger, eng::UiEventType type,
                          std::function<void(eng::PointerEventData&)> action, const void* owner);
  static void RemoveListener(eng::EventTrigger* trigger, eng::UiEventType type, const void* owner);
};
