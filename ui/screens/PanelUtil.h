#pragma once
// Widget helpers the screens share: find a widget by child path, set texts and pictures, show and
// hide, and bind pointer handlers on an event trigger. A missing widget is ignored everywhere, so
// a template without some optional node still works.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/ui/UiEvents.h"

namespace eng {
class Text;
class Image;
class EventTrigger;
}  // namespace eng

class PanelUtil {
 public:
  // The T component of the node at the slash path below obj; nullptr when either is missing.
  template <class T>
  static T* GetChildControl(const eng::Node* obj, std::string_view path) {
    eng::Node* n = obj ? obj->Find(path) : nullptr;
    return n ? n->GetComponent<T>() : nullptr;
  }
  static void SetText(eng::Text* text, const std::string& str);
  // Puts the sprite Atlas/<atlasName>/<spriteName> on the image; a missing sprite logs
  // "Sprite is null <atlas>/<name>" and clears the picture.
  static void SetSprite(eng::Image* image, const std::string& spriteName, const std::string& atlasName = "UI");
  // Shows or hides the node unless it is already in that state.
  static void SetActive(eng::Node* node, bool active);
  static void AddListener(eng::EventTrigger* trigger, eng::UiEventType type,
                          std::function<void(eng::PointerEventData&)> action, const void* owner);
  static void RemoveListener(eng::EventTrigger* trigger, eng::UiEventType type, const void* owner);
};
