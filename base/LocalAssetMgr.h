#pragma once
// Resource loaders by short name: a fixed folder prefix per kind of asset and a fixed error line
// when the resource is missing. Every loader hands out the cached template or asset itself, never
// a copy; clone templates with eng::Scene::Instantiate (the object pool does).
#include <functional>
#include <string>
#include <vector>

#include "base/Singleton.h"
#include "engine/assets/Resources.h"

namespace eng {
class Node;
struct AtlasSprite;
struct AudioClip;
}  // namespace eng

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
 public:
  static constexpr const char* basic_ui = "ui/";
  static constexpr const char* basic_refdata = "refdata/";
  static constexpr const char* basic_music = "Sound/";

  enum class SearchOption { TopDirectoryOnly, AllDirectories };

  // The development files' folder: the resource root followed by "/Editor".
  std::string EditorFilePath;

  LocalAssetMgr();
  // Puts EditorFilePath in the platform's own separator form.
  void Init();

  // "refdata/" + name; the callback always runs, with nullptr after the error line when missing.
  void Load_RefData(const std::string& name, const std::function<void(const eng::TextAsset*)>& callback);
  // "ui/Win_" + name: a window template.
  eng::Node* Load_UI(const std::string& name);
  // "ui/Mold/" + name: a UI element template.
  eng::Node* Load_UIMold(const std::string& name);
  // "Mold/" + name (name may hold sub-folders): a scene object template.
  eng::Node* Load_Mold(const std::string& name);
  // "Atlas/<pack>/<name>".
  const eng::AtlasSprite* Load_UISprite(const std::string& pack, const std::string& name);
  // "Sound/" + name.
  const eng::AudioClip* Load_Music(const std::string& name);
  // "Atlas/Avatar/" + name and "Atlas/Anim/" + name: templates.
  eng::Node* Load_Avatar(const std::string& name);
  eng::Node* Load_Anim(const std::string& name);
  // Adds the scene prefab "scenes/" + name to the current scene (after a warning line) and
  // returns its root; nullptr when there is no current scene or no such prefab.
  eng::Node* Load_Scene(const std::string& name);

  // ---- development file helpers (tools only). Names are single file names: a name holding a
  // path separator or ".." is refused with an error line, so nothing is touched outside the folder.
  // Writes info as UTF-8 text to EditorFilePath/<name>.dp, creating the folder.
  void CreateOrOpenFile(const std::string& name, const std::string& info);
  // Writes the picture as PNG to EditorFilePath/<name>.png, creating the folder.
  void CreatPng(const std::string& name, const eng::AtlasSprite& texture);
  // Reads <filePath>/<name>.dp and passes its text to callback ("line is null" first when empty).
  void LoadFile(const std::string& filePath, const std::string& name,
                const std::function<void(const std::string&)>& callback);
  // Reads the picture <filePath>/<name> (name with its extension) and passes it to callback.
  void LoadPng(const std::string& filePath, const std::string& name,
               const std::function<void(const eng::AtlasSprite&)>& callback);
  // The "*.dp" files, and the "*.png" then "*.jpg" files, of a folder (created when missing),
  // each list sorted.
  std::vector<std::string> GetAllDP(const std::string& path, SearchOption option);
  std::vector<std::string> GetAllPng(const std::string& path, SearchOption option);

 private:
  std::string musicPath_;  // Load_Music's path, composed in place
  eng::Node* LoadTemplate(const std::string& path, const char* failure);
};
