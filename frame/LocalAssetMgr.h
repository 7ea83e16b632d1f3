#pragma once
// Resource loaders by short name: a fixed folder prefix per kind of asset and a fixed error line
// when the resource is missing.
#include <functional>
#include <string>

#include "engine/assets/Resources.h"
#include "frame/Singleton.h"

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
 public:
  static constexpr const char* basic_ui = "ui/";
  static constexpr const char* basic_refdata = "refdata/";
  static constexpr const char* basic_music = "Sound/";

  // "refdata/" + name; the callback always runs, with nullptr after the error line when missing.
  void Load_RefData(const std::string& name, const std::function<void(const eng::TextAsset*)>& callback);
};
