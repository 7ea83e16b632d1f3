// libFuzzer target: any text as a sprite pack's recipe file (Atlas/<pack>.json): every sprite it
// names is resolved and painted.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "fuzz/FuzzSupport.h"

namespace {
// The directory is made on the first call and kept for the whole process, so each input overwrites
// one file instead of leaving a new directory behind.
const std::string& Root() {
  static std::string root = [] {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/fg_fuzz_atlas.XXXXXX";
    const char* made = mkdtemp(pattern);
    std::string dir = made ? made : "/tmp/fg_fuzz_atlas";
    std::filesystem::create_directories(dir + "/Atlas");
    return dir;
  }();
  return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartOnce();
  {
    // The enclosing block closes the stream, which puts the whole text on disk before the atlas
    // reads it.
    std::ofstream out(Root() + "/Atlas/Fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  eng::Resources::SetRoot(Root());
  // Inputs share the name "Fuzz", so sprites cached from the last one must go first.
  eng::SpriteAtlas::ClearCache();
  int painted = 0;
  for (const std::string& name : eng::SpriteAtlas::Names("Fuzz")) {
    if (++painted > 32) break;
    if (const eng::AtlasSprite* s = eng::SpriteAtlas::Load("Fuzz", name)) {
      FUZZ_CHECK(s->width > 0 && s->height > 0);
    }
  }
  eng::SpriteAtlas::ClearCache();
  return 0;
}
