/*
 * Checks the asset manager's loaders and its development file functions against a small test data
 * folder or a temporary one. Each loader turns a short name into a resource path by adding its own
 * prefix, and reports a failure with one fixed error line and an empty result. Loaded resources
 * are cached outside the manager, so the fixture empties the caches whenever it changes the
 * resource root. The file functions write, read and list text files and pictures below a single
 * editor folder and refuse names that lead out of it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/LocalAssetMgr.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Registry.h"
#include "support/Fixture.h"
#include "support/PrefabProbe.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class LocalAssetMgrTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::ComponentRegistry::Add<fgtest::PrefabProbe>();
    oldRoot = Resources::Root();
    Resources::SetRoot(std::string(FG_ASSET_DIR) + "/../tests/data");
    // Anything cached under the previous root would otherwise still be handed out for the same
    // path.
    ClearCaches();
    mgr = LocalAssetMgr::Instance();
  }
  void TearDown() override {
    // Emptied before the root goes back, so that later tests do not receive resources of the test
    // data folder.
    ClearCaches();
    Resources::SetRoot(oldRoot);
    WorldTest::TearDown();
  }
  static void ClearCaches() {
    Prefabs::ClearCache();
    SpriteAtlas::ClearCache();
    AudioClips::ClearCache();
  }

  std::string oldRoot;
  LocalAssetMgr* mgr = nullptr;
};

TEST_F(LocalAssetMgrTest, MissingResourcesLogTheirLoadersLine) {
  ExpectErrors({"Failed UIPrb_Local from ui/Win_Nope", "Failed Load_UIMold from ui/Mold/Nope",
                "Failed Load_UIMold from Mold/Bullet/Nope", "Load_UISprite: sprite = Atlas/UI/Nope, failed!",
                "Failed Load_Music from Sound/Nope", "Failed Load_UIMold from Atlas/Avatar/Nope",
                "Failed Load_Anim from Atlas/Anim/Nope", "Failed Load_RefData from refdata/"});
  struct Case {
    std::function<bool()> load;  // true when the loader returned an empty result
    std::string line;
  };
  // Three loaders share the words "Failed Load_UIMold": Load_UIMold, Load_Mold and Load_Avatar.
  // Only the path tells which one failed, so the whole line is compared.
  const Case cases[] = {
      {[&] { return mgr->Load_UI("Nope") == nullptr; }, "Failed UIPrb_Local from ui/Win_Nope"},
      {[&] { return mgr->Load_UIMold("Nope") == nullptr; }, "Failed Load_UIMold from ui/Mold/Nope"},
      {[&] { return mgr->Load_Mold("Bullet/Nope") == nullptr; }, "Failed Load_UIMold from Mold/Bullet/Nope"},
      {[&] { return mgr->Load_UISprite("UI", "Nope") == nullptr; }, "Load_UISprite: sprite = Atlas/UI/Nope, failed!"},
      {[&] { return mgr->Load_Music("Nope") == nullptr; }, "Failed Load_Music from Sound/Nope"},
      {[&] { return mgr->Load_Avatar("Nope") == nullptr; }, "Failed Load_UIMold from Atlas/Avatar/Nope"},
      {[&] { return mgr->Load_Anim("Nope") == nullptr; }, "Failed Load_Anim from Atlas/Anim/Nope"},
  };
  for (auto& c : cases) {
    // Starting each case with an empty log lets it demand exactly one line and be sure that its
    // own loader wrote it.
    log->Clear();
    EXPECT_TRUE(c.load()) << c.line;
    auto lines = log->Lines();
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, c.line);
  }

  log->Clear();
  int calls = 0;
  // This loader hands its result to a callback, so it does not fit the table above. On failure the
  // callback receives null and has to check for it.
  mgr->Load_RefData("Nope", [&](const TextAsset* asset) {
    ++calls;
    EXPECT_EQ(asset, nullptr);
  });
  EXPECT_EQ(calls, 1) << "the callback runs after the error line too";
  EXPECT_TRUE(log->ContainsAt(LogLevel::Error, "Failed Load_RefData from refdata/Nope"));
}

TEST_F(LocalAssetMgrTest, LoadersFindTheirResourcesByPrefix) {
  Node* win = mgr->Load_UI("MainWindow");
  ASSERT_NE(win, nullptr);
  // As every load returns this same node, a change made to it would show up for all later users.
  EXPECT_EQ(win, Prefabs::Load("ui/Win_MainWindow")) << "the template itself, not a copy";
  EXPECT_NE(win->Find("Root/BG/btnClose"), nullptr);
  EXPECT_NE(mgr->Load_UIMold("WindowMask"), nullptr);
  EXPECT_EQ(mgr->Load_Mold("Bullet/Bullet_2E"), Prefabs::Load("Mold/Bullet/Bullet_2E"));

  const AtlasSprite* dot = mgr->Load_UISprite("Test", "dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot, SpriteAtlas::Load("Test", "dot"));

  // Unlike the loaders above, this one places what it loads in the running scene as a root node,
  // and it logs a warning even when it succeeds.
  Node* scenePart = mgr->Load_Scene("Tiny");
  ASSERT_NE(scenePart, nullptr);
  EXPECT_TRUE(log->ContainsAt(LogLevel::Warning, "Load_Scene : Tiny"));
  EXPECT_TRUE(scene->IsRoot(scenePart));
  EXPECT_NE(scene->FindNode("Inside"), nullptr);
  // The one line is the scene's warning, so the successful loads before it logged nothing.
  EXPECT_EQ(log->Lines().size(), 1u);
}

TEST_F(LocalAssetMgrTest, MusicClipsReadTheirLength) {
  // A 0.5 s mono 8 kHz 16-bit WAV.
  std::string root = TempDir();
  fs::create_directories(root + "/Sound");
  {
    std::ofstream out(root + "/Sound/beep.wav", std::ios::binary);
    // WAV numbers are little-endian. The bytes are written as they lie in memory, which gives that
    // order on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = 8000;  // 4000 samples * 2 bytes
    out.write("RIFF", 4), u32(36 + data), out.write("WAVE", 4);
    // The chunk states a length of 3, but chunks start at even offsets, so a padding byte follows.
    // A reader that skips only 3 bytes would miss the start of "fmt ".
    out.write("LIST", 4), u32(3), out.write("abc\0", 4);  // an odd-sized chunk before fmt
    // PCM, one channel, 8000 samples a second of 2 bytes each, so 16000 bytes a second. The 8000
    // data bytes then last 8000 / 16000 = 0.5 s.
    out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    out.write("data", 4), u32(data);
    std::string silence(data, '\0');
    out.write(silence.data(), data);
  }
  // The writing block has ended by now, which closed the file, so the loader sees all of its
  // bytes.
  Resources::SetRoot(root);
  const AudioClip* clip = mgr->Load_Music("beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "beep");
  EXPECT_DOUBLE_EQ(clip->length, 0.5);
  EXPECT_EQ(clip->sampleRate, 8000);
  EXPECT_EQ(clip->channels, 1);
  // The second load returns the same clip object, not an equal one read again.
  EXPECT_EQ(mgr->Load_Music("beep"), clip);
}

TEST_F(LocalAssetMgrTest, DevelopmentFilesStayInTheirFolder) {
  ExpectErrors({"CreateOrOpenFile: refused file name", "LoadFile: cannot open"});
  std::string dir = TempDir();
  mgr->EditorFilePath = dir + "/Editor";
  mgr->Init();

  // The name carries no ending; the manager adds ".dp", as the listing further down shows. The
  // text mixes multi-byte characters and a line break, and both must come back unchanged.
  mgr->CreateOrOpenFile("notes", "第一行\nline two");
  std::string read;
  mgr->LoadFile(mgr->EditorFilePath, "notes", [&](const std::string& text) { read = text; });
  EXPECT_EQ(read, "第一行\nline two");

  mgr->CreateOrOpenFile("empty", "");
  bool called = false;
  mgr->LoadFile(mgr->EditorFilePath, "empty", [&](const std::string& text) {
    called = true;
    EXPECT_TRUE(text.empty());
  });
  // An empty file still calls back, with empty text. A file that cannot be opened, tested below,
  // gives no callback at all, so callers can tell the two apart.
  EXPECT_TRUE(called);
  EXPECT_TRUE(log->Contains("line is null"));

  // Names that would leave the folder are refused; nothing is written outside it.
  for (const char* bad : {"../escape", "sub/file", "..\\up", ""}) {
    log->Clear();
    mgr->CreateOrOpenFile(bad, "x");
    EXPECT_TRUE(log->ContainsPart("CreateOrOpenFile: refused file name")) << bad;
  }
  // "../escape" would have ended up here, next to the Editor folder.
  EXPECT_FALSE(fs::exists(dir + "/escape.dp"));
  log->Clear();
  mgr->LoadFile(mgr->EditorFilePath, "missing", [&](const std::string&) { ADD_FAILURE() << "no callback"; });
  EXPECT_TRUE(log->ContainsPart("LoadFile: cannot open"));

  AtlasSprite picture;
  picture.width = 2, picture.height = 1;
  // Four bytes a pixel, red, green, blue, alpha: an opaque red pixel and a half-transparent blue
  // one. The alpha of 128 shows that the round trip keeps transparency and does not scale the
  // colour by it.
  picture.pixels = {255, 0, 0, 255, 0, 0, 255, 128};
  mgr->CreatPng("shot", picture);
  AtlasSprite back;
  // LoadPng takes the full file name, while CreatPng added the ending itself.
  mgr->LoadPng(mgr->EditorFilePath, "shot.png", [&](const AtlasSprite& s) { back = s; });
  EXPECT_EQ(back.pixels, picture.pixels);
  // The content is no picture at all; the listing goes by the file's ending and does not open it.
  std::ofstream(mgr->EditorFilePath + "/photo.jpg") << "x";
  fs::create_directories(mgr->EditorFilePath + "/deeper");
  mgr->CreateOrOpenFile("zz", "");
  std::ofstream(mgr->EditorFilePath + "/deeper/inner.dp") << "x";

  auto dp = mgr->GetAllDP(mgr->EditorFilePath, LocalAssetMgr::SearchOption::TopDirectoryOnly);
  // notes, empty and zz. The refused names left nothing, and inner.dp lies one folder deeper, so
  // only the recursive search below counts it as the fourth.
  ASSERT_EQ(dp.size(), 3u);
  // notes was written first, yet empty is listed first: the result is ordered by name, not by
  // creation.
  EXPECT_EQ(fs::path(dp[0]).filename(), "empty.dp");
  EXPECT_EQ(mgr->GetAllDP(mgr->EditorFilePath, LocalAssetMgr::SearchOption::AllDirectories).size(), 4u);
  auto pics = mgr->GetAllPng(mgr->EditorFilePath, LocalAssetMgr::SearchOption::TopDirectoryOnly);
  ASSERT_EQ(pics.size(), 2u);
  EXPECT_EQ(fs::path(pics[0]).filename(), "shot.png") << "PNG files first, then JPEG";
  EXPECT_EQ(fs::path(pics[1]).filename(), "photo.jpg");

  EXPECT_TRUE(mgr->GetAllDP(dir + "/fresh", LocalAssetMgr::SearchOption::TopDirectoryOnly).empty());
  EXPECT_TRUE(fs::is_directory(dir + "/fresh")) << "listing creates the folder first";
}

}  // namespace
