/*
 * Turns resource paths without extension into files below one process-wide root folder, and reads
 * text files from there. Both lookups refuse a path that could leave the root, join the rest to it
 * and return the first candidate that is a regular file; LoadText builds on FindFile. The root
 * sits in a function-local static, so SetRoot redirects later lookups but leaves file names
 * already returned as they were.
 */
#include "engine/assets/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace fs = std::filesystem;

namespace {
std::string& RootSlot() {
  // Runs once, on first use: the environment variable wins over the compiled-in folder, and an
  // empty variable counts as unset.
  static std::string root = [] {
    if (const char* env = std::getenv("FG_ASSET_DIR"); env && *env) return std::string(env);
#ifdef FG_ASSET_DIR
    return std::string(FG_ASSET_DIR);
#else
    return std::string("assets");
#endif
  }();
  return root;
}

// A resource path must stay inside the root: no absolute paths, no "..".
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  fs::path p{std::string(path)};
  // The test is per component: "a/../b" is refused, while "a..b/c" passes.
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

const std::string& Resources::Root() { return RootSlot(); }
void Resources::SetRoot(std::string dir) { RootSlot() = std::move(dir); }

std::optional<std::string> Resources::FindFile(std::string_view path, std::string_view preferredExt) {
  if (!SafeRelative(path)) return std::nullopt;
  fs::path base = fs::path(Root()) / std::string(path);
  // The order is the priority: with x.txt and x.json both present, "x" gives x.txt. The last,
  // empty entry accepts a path that already carries its extension.
  std::string exts[] = {std::string(preferredExt), ".txt", ".json", ".bytes", ""};
  for (auto& ext : exts) {
    // Without this skip an empty preferredExt would put the bare path ahead of .txt.
    if (&ext == &exts[0] && ext.empty()) continue;
    fs::path candidate = base;
    candidate += ext;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

std::optional<std::string> Resources::FindFileWith(std::string_view path,
                                                   std::initializer_list<std::string_view> exts) {
  if (!SafeRelative(path)) return std::nullopt;
  fs::path base = fs::path(Root()) / std::string(path);
  for (auto ext : exts) {
    fs::path candidate = base;
    candidate += std::string(ext);
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

std::optional<TextAsset> Resources::LoadText(std::string_view path) {
  auto file = FindFile(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  TextAsset asset;
  // Taken from the resource path, not from the file found, so no extension is added.
  asset.name = fs::path(std::string(path)).filename().string();
  asset.text = ss.str();
  return asset;
}

}  // namespace eng
