/*
 * Null-tolerant wrappers around the engine's text, image, node and event trigger calls, so a
 * screen can pass on a failed lookup without testing it first.
 */
#include "ui/screens/PanelUtil.h"

#include "base/LocalAssetMgr.h"
#include "engine/log/Log.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void PanelUtil::SetText(eng::Text* text, const std::string& str) {
  if (text) text->SetText(str);
}

void PanelUtil::SetSprite(eng::Image* image, const std::string& spriteName, const std::string& atlasName) {
  if (!image) return;
  // The arguments swap places here: callers give the sprite first, the loader takes the atlas
  // first.
  const eng::AtlasSprite* sprite = LocalAssetMgr::Instance()->Load_UISprite(atlasName, spriteName);
  if (!sprite) eng::Log::Error("Sprite is null " + atlasName + "/" + spriteName);
  image->SetSprite(sprite);
}

void PanelUtil::SetActive(eng::Node* node, bool active) {
  if (node && node->activeSelf() != active) node->SetActive(active);
}

void PanelUtil::AddListener(eng::EventTrigger* trigger, eng::UiEventType type,
                            std::function<void(eng::PointerEventData&)> action, const void* owner) {
  if (trigger) trigger->AddListener(type, std::move(action), owner);
}

// Covers one event type for one owner; a screen that listens to several types calls it once for
// each.
void PanelUtil::RemoveListener(eng::EventTrigger* trigger, eng::UiEventType type, const void* owner) {
  if (trigger) trigger->RemoveListeners(type, owner);
}
