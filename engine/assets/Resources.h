#pragma once
// Resources by path relative to the resource root (the assets/ folder), without extension, the
// way the game names them: "refdata/Product", "ui/Win_MainWindow", "Mold/Bullet/Bullet_2E".
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct TextAsset {
  std::string name;  // file name without folder and extension
  std::string text;
};

class Resources {
 public:
  // The root folder; defaults to $FG_ASSET_DIR, else the build's asset folder.
  static const std::string& Root();
  static void SetRoot(std::string dir);
  // The file for a resource path, trying the extensions of text resources (.txt, .json, .bytes, none).
  static std::optional<std::string> FindFile(std::string_view path, std::string_view preferredExt = "");
  // The first existing file among path + each extension (binary resources: ".png", ".wav", ...).
  static std::optional<std::string> FindFileWith(std::string_view path, std::initializer_list<std::string_view> exts);
  // A text resource; nullopt when missing.
  static std::optional<TextAsset> LoadText(std::string_view path);
};

}  // namespace eng
