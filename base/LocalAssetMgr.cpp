/*
 * Turns short asset names into resource paths, asks the engine to load them and logs an error line
 * when nothing comes back. The loaders that return nodes share LoadTemplate, so they differ only
 * in folder prefix and error text. The second half reads and writes development files: a name must
 * pass CheckName before it becomes part of a path, and writers and listers create their folder
 * first. The two writers work in EditorFilePath, while the readers and listers take their folder
 * from the caller.
 */
#include "base/LocalAssetMgr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace {

// A development file name must name one file inside its folder.
bool SafeFileName(const std::string& name) {
  // The test for ".." is on the whole text, so a harmless name such as "a..b" is refused too. An
  // embedded zero character is refused because system calls would end the path there.
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

bool CheckName(const char* op, const std::string& name) {
  if (SafeFileName(name)) return true;
  eng::Log::Error(std::string(op) + ": refused file name \"" + name + "\" (a plain file name is expected)");
  return false;
}

std::vector<std::string> ListFiles(const std::string& path, LocalAssetMgr::SearchOption option, const char* ext) {
  std::vector<std::string> out;
  std::error_code ec;
  // Each entry gets its own error code. A file whose status can't be read is skipped, while an
  // error in ec would end the whole walk. The extension must match exactly, so "A.PNG" is not
  // found by ".png".
  auto take = [&](const fs::directory_entry& e) {
    std::error_code fe;
    if (e.is_regular_file(fe) && e.path().extension() == ext) out.push_back(e.path().string());
  };
  if (option == LocalAssetMgr::SearchOption::AllDirectories) {
    // The error_code forms keep the walk from throwing. An error stops it, is logged below, and
    // the files found up to then are still returned.
    for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      take(*it);
  } else {
    for (auto it = fs::directory_iterator(path, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) take(*it);
  }
  if (ec) eng::Log::Error(ec.message());
  // Directory iterators give entries in no fixed order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

bool EnsureFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // Success is judged by ec, not by the return value: create_directories also returns false when
  // the folder already exists.
  if (ec) {
    eng::Log::Error(ec.message());
    return false;
  }
  return true;
}

}  // namespace

LocalAssetMgr::LocalAssetMgr() : EditorFilePath(eng::Resources::Root() + "/Editor") {}

// Changes separators only where the platform's own differs from "/", so a repeated call does no
// harm.
void LocalAssetMgr::Init() { EditorFilePath = fs::path(EditorFilePath).make_preferred().string(); }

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

// Callers must be ready for nullptr: a miss is logged with the full path and then passed on.
eng::Node* LocalAssetMgr::LoadTemplate(const std::string& path, const char* failure) {
  eng::Node* node = eng::Prefabs::Load(path);
  if (!node) eng::Log::Error(failure + path);
  return node;
}

eng::Node* LocalAssetMgr::Load_UI(const std::string& name) {
  return LoadTemplate(std::string(basic_ui) + "Win_" + name, "Failed UIPrb_Local from ");
}

eng::Node* LocalAssetMgr::Load_UIMold(const std::string& name) {
  return LoadTemplate(std::string(basic_ui) + "Mold/" + name, "Failed Load_UIMold from ");
}

eng::Node* LocalAssetMgr::Load_Mold(const std::string& name) {
  return LoadTemplate("Mold/" + name, "Failed Load_UIMold from ");
}

const eng::AtlasSprite* LocalAssetMgr::Load_UISprite(const std::string& pack, const std::string& name) {
  const eng::AtlasSprite* sprite = eng::SpriteAtlas::Load(pack, name);
  if (!sprite) eng::Log::Error("Load_UISprite: sprite = Atlas/" + pack + "/" + name + ", failed!");
  return sprite;
}

const eng::AudioClip* LocalAssetMgr::Load_Music(const std::string& name) {
  // Sounds play many times a second: the path is composed in room kept between calls.
  std::string& path = musicPath_;
  // assign and append reuse the string's room, so once it has held the longest path no more memory
  // is taken. The buffer is a member, so two calls must not run at the same time.
  path.assign(basic_music).append(name);
  const eng::AudioClip* clip = eng::AudioClips::Load(path);
  if (!clip) eng::Log::Error("Failed Load_Music from " + path);
  return clip;
}

eng::Node* LocalAssetMgr::Load_Avatar(const std::string& name) {
  return LoadTemplate("Atlas/Avatar/" + name, "Failed Load_UIMold from ");
}

eng::Node* LocalAssetMgr::Load_Anim(const std::string& name) {
  return LoadTemplate("Atlas/Anim/" + name, "Failed Load_Anim from ");
}

eng::Node* LocalAssetMgr::Load_Scene(const std::string& name) {
  eng::Log::Warning("Load_Scene : " + name);
  eng::Scene* scene = eng::Scene::Current();
  // Loaded before the scene is tested, so a missing prefab is logged even when there is no current
  // scene.
  eng::Node* prefab = LoadTemplate("scenes/" + name, "Failed Load_Scene from ");
  if (!scene || !prefab) return nullptr;
  // The instance goes in without a parent, and it is this new node, not the shared prefab, that
  // the caller gets.
  return scene->Instantiate(*prefab, nullptr);
}

// ---------------------------------------------------------------- development file helpers

void LocalAssetMgr::CreateOrOpenFile(const std::string& name, const std::string& info) {
  // The name is checked first, so a refused name doesn't even create the folder.
  if (!CheckName("CreateOrOpenFile", name) || !EnsureFolder(EditorFilePath)) return;
  fs::path file = fs::path(EditorFilePath) / (name + ".dp");
  // trunc drops whatever the file held before, so info replaces the text rather than adding to it.
  // binary keeps line ends as they are given.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(info.data(), static_cast<std::streamsize>(info.size()));
  // A stream that failed to open and one that failed during the write both test false here, so one
  // check reports either.
  if (!out) eng::Log::Error("CreateOrOpenFile: cannot write " + file.string());
}

void LocalAssetMgr::CreatPng(const std::string& name, const eng::AtlasSprite& texture) {
  if (!CheckName("CreatPng", name) || !EnsureFolder(EditorFilePath)) return;
  std::string error;
  if (!eng::SpriteAtlas::WritePng(texture, (fs::path(EditorFilePath) / (name + ".png")).string(), &error))
    eng::Log::Error("CreatPng: " + error);
}

void LocalAssetMgr::LoadFile(const std::string& filePath, const std::string& name,
                             const std::function<void(const std::string&)>& callback) {
  // On a refused name or a file that can't be opened the callback doesn't run at all, unlike
  // Load_RefData, which passes nullptr. A caller waiting for an answer must allow for that.
  if (!CheckName("LoadFile", name)) return;
  fs::path file = fs::path(filePath) / (name + ".dp");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    eng::Log::Error("LoadFile: cannot open " + file.string());
    return;
  }
  std::ostringstream ss;
  // An empty file sets the fail state on ss because no character was inserted; str() still gives
  // an empty text, which is passed on as a valid result.
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.empty()) eng::Log::Info("line is null");
  if (callback) callback(text);
}

void LocalAssetMgr::LoadPng(const std::string& filePath, const std::string& name,
                            const std::function<void(const eng::AtlasSprite&)>& callback) {
  if (!CheckName("LoadPng", name)) return;
  std::string error;
  // No extension is added here, unlike LoadFile: "a.png" is read as given.
  auto picture = eng::SpriteAtlas::ReadPng((fs::path(filePath) / name).string(), &error);
  if (!picture) {
    eng::Log::Error("LoadPng: " + error);
    return;
  }
  if (callback) callback(*picture);
}

std::vector<std::string> LocalAssetMgr::GetAllDP(const std::string& path, SearchOption option) {
  // Asking for a folder that doesn't exist creates it and gives an empty list instead of an error.
  if (!EnsureFolder(path)) return {};
  return ListFiles(path, option, ".dp");
}

std::vector<std::string> LocalAssetMgr::GetAllPng(const std::string& path, SearchOption option) {
  if (!EnsureFolder(path)) return {};
  auto out = ListFiles(path, option, ".png");
  auto jpg = ListFiles(path, option, ".jpg");
  // The two lists are sorted separately and then joined, so "b.png" comes before "a.jpg".
  out.insert(out.end(), jpg.begin(), jpg.end());
  return out;
}
