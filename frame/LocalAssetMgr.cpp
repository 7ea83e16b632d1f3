/*
 * Loads a table's text by short name and passes the callback a pointer into a local asset, to be
 * used during the call and not kept.
 */
#include "frame/LocalAssetMgr.h"

#include "engine/log/Log.h"

void LocalAssetMgr::Load_RefData(const std::string& name, const std::function<void(const eng::TextAsset*)>& callback) {
  std::string path = std::string(basic_refdata) + name;
  auto asset = eng::Resources::LoadText(path);
  if (!asset) {
    eng::Log::Error("Failed Load_RefData from " + path);
    if (callback) callback(nullptr);
    return;
  }
  if (callback) callback(&*asset);
}
