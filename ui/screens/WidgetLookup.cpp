/*
 * Finds nodes, sets atlas sprites and reads positions for callers that may pass null, logging
 * content that cannot be found.
 */
#include "ui/screens/WidgetLookup.h"

#include "base/LocalAssetMgr.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"

eng::Node* WidgetLookup::FindNode(const eng::Node* from, std::string_view path) {
  eng::Node* n = from ? from->Find(path) : nullptr;
  if (!n) ReportMissing(from, path, "node");
  return n;
}

void WidgetLookup::ReportMissing(const eng::Node* from, std::string_view path, std::string_view what) {
  eng::Log::Error("Widget missing: " + std::string(what) + " at " + (from ? from->name() : std::string("<none>")) +
                  "/" + std::string(path));
}

void WidgetLookup::SetSprite(eng::Image* image, const std::string& spriteName, const std::string& atlasName,
                             bool setNative) {
  // Without an image nothing is loaded, so no sprite error is logged either.
  if (!image) return;
  const eng::AtlasSprite* sprite = LocalAssetMgr::Instance()->Load_UISprite(atlasName, spriteName);
  if (!sprite) {
    eng::Log::Error("Sprite is null " + atlasName + "/" + spriteName);
    image->SetSprite(static_cast<const eng::AtlasSprite*>(nullptr));
    return;
  }
  image->SetSprite(sprite);
  // Has to follow SetSprite, since the size comes from the new sprite.
  if (setNative) image->SetNativeSize();
}

eng::Vec3 WidgetLookup::WorldPosition(const eng::Node* node) { return node ? node->position() : eng::Vec3(0.f); }
