#pragma once
// The window templates the game ships (assets/ui/Win_<Class>.json), by class name, sorted.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fgtest {

inline std::vector<std::string> ShippedWindows() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(FG_ASSET_DIR) / "ui")) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("Win_", 0) == 0 && entry.path().extension() == ".json")
      names.push_back(file.substr(4, file.size() - 4 - 5));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace fgtest
