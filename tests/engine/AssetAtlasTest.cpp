/*
 * Loads sprites through SpriteAtlas and checks their pixels, nine-slice borders, lookup rules and
 * logged errors. The fixture clears the atlas cache and puts the resource root back around each
 * test, because both are static state shared by the whole process. Two helpers reduce a sprite to
 * numbers: Measure counts pixels by alpha and MetalTone gives a colour ratio, so pictures are
 * judged by thresholds rather than by stored images. The last test also turns on the SpriteCache
 * directory and damages its file to see that the sprite is painted again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/SpriteCache.h"
#include "support/Fixture.h"

using namespace eng;

namespace {

// The counts overlap and need not add up to the pixel total: alpha 255 counts as both visible and
// opaque, while alpha 1 to 40 counts in none of the three.
struct Coverage {
  int visible = 0, opaque = 0, clear = 0;
};

Coverage Measure(const AtlasSprite& s) {
  Coverage c;
  // Pixels are four bytes each with alpha last, so the buffer size must be a multiple of four.
  // Each comparison adds 0 or 1.
  for (size_t i = 0; i < s.pixels.size(); i += 4) {
    uint8_t a = s.pixels[i + 3];
    c.visible += a > 40;
    c.opaque += a > 200;
    c.clear += a == 0;
  }
  return c;
}

// Green over red of a medal's metal: the top half of the sprite holds only the disc (the
// ribbons hang below); the white number and the dark rim are left out.
double MetalTone(const AtlasSprite& s) {
  double r = 0, g = 0;
  for (int y = 0; y < s.height / 2; ++y)
    for (int x = 0; x < s.width; ++x) {
      const uint8_t* p = s.At(x, y);
      int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
      // Soft edges go by alpha, white by its smallest channel and dark by its largest. A pixel
      // (220, 170, 60, 255) has lo 60 and hi 220, so it is kept and on its own gives 170 / 220,
      // about 0.77.
      if (p[3] < 250 || lo > 200 || hi < 150) continue;
      r += p[0];
      g += p[1];
    }
  // If no pixel passes the filter the result is 0, which the medal test rejects because its first
  // tone must be above 0.
  return r > 0 ? g / r : 0;
}

// Pure magenta counts at any alpha but zero, so a faint edge pixel is caught while a fully
// transparent one is ignored.
bool IsMagenta(const uint8_t* p) { return p[0] == 255 && p[1] == 0 && p[2] == 255 && p[3] > 0; }

class AssetAtlasTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Saved before a test can call SetRoot, so that TearDown has the right value to restore.
    oldRoot = Resources::Root();
    SpriteAtlas::ClearCache();
  }
  void TearDown() override {
    SpriteAtlas::ClearCache();
    Resources::SetRoot(oldRoot);
    WorldTest::TearDown();
  }
  std::string oldRoot;
};

// The names the game's code and tables ask the "UI" pack for.
const char* const kGameSprites[] = {
    "coin_02",
    "coin_34",
    "diamond_11",
    "energy",
    "Bonus_5B",
    "chest_16",
    "Upgrade_MineralTreasure",
    "tip!03",
    "iconNews",
    "coin",
    "diamond",
    "chest",
    "tip",
    "news",
    "ranking1",
    "ranking2",
    "ranking3",
    "ranking4",
    "ranking5",
    "ranking6",
    "ranking7",
    "ranking8",
    "ranking9",
    "ranking10",
    "Upgrade_WeaponDamage",
    "Upgrade_AttackSpeed",
    "Upgrade_SputteringRange",
    "Upgrade_AttackIncome",
    "Upgrade_AutoCollectTime",
    "Upgrade_BoostTime",
    "Upgrade_FreeCash",
    "CEO_01",
    "CEO_02",
    "CEO_03",
    "CEO_04",
    "CEO_05",
    "CEO_06",
    "CEO_07",
    "CEO_08",
    "CEO_09",
    "CEO_10",
    "guide_Upgrade",
    "guide_Research",
    "guide_Achievement",
    "guide_Mission",
    "guide_Farm",
    "guide_Shop",
    "guide_GoldItem",
    "guide_Spin",
    "panel",
    "title_band",
    "button_green",
    "button_green_pressed",
    "button_orange",
    "close",
    "arrow_left",
    "arrow_right",
    "star",
    "star_empty",
    "lock",
    "white",
};

TEST_F(AssetAtlasTest, EverySpriteOfTheUiPackPaintsCleanly) {
  auto names = SpriteAtlas::Names("UI");
  for (const char* want : kGameSprites)
    EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want << " is not in the UI pack";

  // Walks the names the pack itself reports, so a sprite missing from the table above is painted
  // and checked too.
  for (auto& name : names) {
    SCOPED_TRACE(name);
    const AtlasSprite* s = SpriteAtlas::Load("UI", name);
    // An assertion that ends the test, since the lines below dereference the pointer.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, name);
    EXPECT_EQ(s->pack, "UI");
    EXPECT_GE(s->width, 8);
    EXPECT_LE(s->width, 256);
    EXPECT_GE(s->height, 8);
    EXPECT_LE(s->height, 256);
    // The loops below step by four bytes and read up to i + 3, so a wrong size has to stop the
    // test here.
    ASSERT_EQ(s->pixels.size(), static_cast<size_t>(s->width) * s->height * 4);
    Coverage c = Measure(*s);
    // More than a twentieth of the area: a 64 x 64 sprite has 4096 pixels, 4096 / 20 is 204, so it
    // needs at least 205 visible ones.
    EXPECT_GT(c.visible, s->width * s->height / 20) << "a sprite shows something";
    // Sprites with a border, and "white", may fill their whole rectangle, so clear pixels are not
    // asked of them.
    if (name != "white" && !s->HasBorder()) {
      EXPECT_GT(c.clear, 0) << "an icon leaves its corners clear";
    }
    int magenta = 0;
    for (size_t i = 0; i < s->pixels.size(); i += 4) magenta += IsMagenta(&s->pixels[i]);
    EXPECT_EQ(magenta, 0) << "magenta marks a colour the recipe got wrong";
    // Opposite borders may meet but not overlap, or the middle of the stretched sprite would have
    // a negative size.
    if (s->HasBorder()) {
      EXPECT_LE(s->border.left + s->border.right, s->width);
      EXPECT_LE(s->border.top + s->border.bottom, s->height);
    }
  }
  // Compares pointers, not pixels: the second call must return the very same object.
  EXPECT_EQ(SpriteAtlas::Load("UI", "coin_02"), SpriteAtlas::Load("UI", "coin_02")) << "sprites are cached";
  EXPECT_TRUE(log->Lines().empty()) << (log->Lines().empty() ? "" : log->Lines().front().text);
}

TEST_F(AssetAtlasTest, RankingMedalsGrowFromBronzeToGold) {
  int prevArea = 0;
  double prevTone = 0;
  for (int i = 1; i <= 10; ++i) {
    const AtlasSprite* s = SpriteAtlas::Load("UI", "ranking" + std::to_string(i));
    ASSERT_NE(s, nullptr);
    int area = Measure(*s).opaque;
    double tone = MetalTone(*s);
    // Gold is yellower than bronze: green catches up with red.
    EXPECT_GE(area, prevArea) << "ranking" << i << " is not smaller than the one before";
    // Strict, unlike the area check: neighbouring medals may be equally large but not equally
    // golden.
    EXPECT_GT(tone, prevTone) << "ranking" << i << " is more golden than the one before";
    prevArea = area;
    prevTone = tone;
  }
  const AtlasSprite* bronze = SpriteAtlas::Load("UI", "ranking1");
  const AtlasSprite* gold = SpriteAtlas::Load("UI", "ranking10");
  // The loop would accept tiny steps, so the two ends are compared as well: with 1000 opaque
  // pixels on the first medal the last needs more than 1150.
  EXPECT_GT(Measure(*gold).opaque, Measure(*bronze).opaque * 1.15);
  EXPECT_GT(MetalTone(*gold), MetalTone(*bronze) + 0.15);
}

TEST_F(AssetAtlasTest, RecipesPngFilesAndBadInput) {
  ExpectErrors({"Atlas Test: sprite"});
  Resources::SetRoot(std::string(FG_ASSET_DIR) + "/../tests/data");
  const AtlasSprite* dot = SpriteAtlas::Load("Test", "dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->width, 16);
  const uint8_t* centre = dot->At(8, 8);
  EXPECT_EQ(centre[0], 0x10);
  EXPECT_EQ(centre[1], 0x20);
  EXPECT_EQ(centre[2], 0x30);
  EXPECT_EQ(centre[3], 255);
  EXPECT_EQ(dot->AlphaAt(0, 0), 0);

  const AtlasSprite* slice = SpriteAtlas::Load("Test", "slice");
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(slice->width, 32);
  EXPECT_EQ(slice->height, 16);
  EXPECT_EQ(slice->border.left, 6);
  EXPECT_EQ(slice->border.top, 5);

  // Faulty recipes and names: nothing painted, a line that names the sprite.
  EXPECT_EQ(SpriteAtlas::Load("Test", "bad"), nullptr);
  EXPECT_TRUE(log->ContainsAt(LogLevel::Error, "Atlas Test: sprite 'bad': unknown shape 'blob'"));
  EXPECT_EQ(SpriteAtlas::Load("Test", "loopA"), nullptr);
  EXPECT_TRUE(log->ContainsPart("sprite 'loopA': 'like'"));
  EXPECT_EQ(SpriteAtlas::Load("Test", "nothing"), nullptr);
  // A parent step in the pack or in the sprite name, or an empty pack name, gives null even though
  // 'dot' itself exists.
  EXPECT_EQ(SpriteAtlas::Load("../Test", "dot"), nullptr);
  EXPECT_EQ(SpriteAtlas::Load("Test", "../Test"), nullptr);
  EXPECT_EQ(SpriteAtlas::Load("", "dot"), nullptr);

  // A PNG beside the recipes wins over a recipe of the same name and round-trips its pixels.
  std::string root = TempDir();
  std::filesystem::create_directories(root + "/Atlas/Test");
  std::filesystem::copy_file(std::string(FG_ASSET_DIR) + "/../tests/data/Atlas/Test.json", root + "/Atlas/Test.json");
  // A copy, so the edits below leave the atlas's own sprite alone and the comparison after the
  // root changes does not rely on the old pointer.
  AtlasSprite picture = *dot;
  // The corner was clear, so an opaque colour there sets the picture apart from the painted 'dot'.
  picture.pixels[0] = 200, picture.pixels[1] = 100, picture.pixels[2] = 50, picture.pixels[3] = 255;
  // The picture is 16 wide and the 'slice' recipe paints 32, so the width read back tells which
  // source was used.
  ASSERT_TRUE(SpriteAtlas::WritePng(picture, root + "/Atlas/Test/slice.png"));
  ASSERT_TRUE(SpriteAtlas::WritePng(picture, root + "/Atlas/Test/extra.png"));
  // There is no ClearCache call here: 'slice' was already loaded under the old root, and the next
  // Load must still find the new file.
  Resources::SetRoot(root);
  const AtlasSprite* fromPng = SpriteAtlas::Load("Test", "slice");
  ASSERT_NE(fromPng, nullptr);
  EXPECT_EQ(fromPng->width, 16);
  EXPECT_EQ(fromPng->pixels, picture.pixels);
  EXPECT_EQ(fromPng->border.left, 6) << "the recipe still gives the borders";
  auto names = SpriteAtlas::Names("Test");
  EXPECT_EQ(names.back(), "extra") << "PNG-only names follow the recipes";
  EXPECT_NE(std::find(names.begin(), names.end(), "dot"), names.end());
  auto packs = SpriteAtlas::Packs();
  // The root holds both Test.json and a Test folder, yet the pack is listed once.
  EXPECT_EQ(packs, std::vector<std::string>{"Test"});

  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it.
  std::ofstream(root + "/Atlas/Test/broken.png") << "not a png";
  EXPECT_EQ(SpriteAtlas::Load("Test", "broken"), nullptr);
  EXPECT_TRUE(log->ContainsPart("Atlas Test: sprite 'broken': cannot read"));
}

TEST_F(AssetAtlasTest, PaintedSpritesComeBackFromTheDiskCache) {
  const std::string dir = TempDir() + "/sprites";
  SpriteCache::SetDir(dir);
  const AtlasSprite* first = SpriteAtlas::Load("UI", "coin_02");
  ASSERT_NE(first, nullptr);
  // Copied by value because reload clears the memory cache that owns the sprite.
  const AtlasSprite painted = *first;
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path());
  // One painted sprite makes one file; the steps below damage files[0] and rely on it being that
  // sprite's.
  ASSERT_EQ(files.size(), 1u);
  // Clearing the memory cache forces Load back to the disk. On failure it returns an empty sprite,
  // so the caller's comparison fails instead of dereferencing null.
  auto reload = [&] {
    SpriteAtlas::ClearCache();
    const AtlasSprite* s = SpriteAtlas::Load("UI", "coin_02");
    EXPECT_NE(s, nullptr);
    return s ? *s : AtlasSprite{};
  };
  // The same picture read back, and a broken file is painted over.
  AtlasSprite back = reload();
  EXPECT_EQ(back.width, painted.width);
  EXPECT_EQ(back.pixels, painted.pixels);
  const auto size = std::filesystem::file_size(files[0]);
  // Cuts off one byte, then half, then all but three: a 1000-byte file becomes 999, 500 and 3.
  // Each round starts from a whole file because the reload before it wrote the file again, which
  // the size check confirms.
  for (auto cut : {size - 1, size / 2, uintmax_t{3}}) {
    std::filesystem::resize_file(files[0], cut);
    back = reload();
    EXPECT_EQ(back.pixels, painted.pixels) << cut;
    EXPECT_EQ(std::filesystem::file_size(files[0]), size) << cut;
  }
  {
    // Opening for both reading and writing keeps the old contents, and the inner scope closes the
    // file before the reload. One byte changes while the length stays, so a length check alone
    // could not notice it.
    std::fstream f(files[0], std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size - 10));
    f.put('\x7f');
  }
  EXPECT_EQ(reload().pixels, painted.pixels);
  // Another sprite of the pack has a key of its own.
  ASSERT_NE(SpriteAtlas::Load("UI", "diamond"), nullptr);
  // The new file must stand beside the first one, not replace it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);

  // A pack whose first sprite comes from the disk still paints, borders and reports the others.
  ExpectErrors({"Atlas Test: sprite 'bad'"});
  Resources::SetRoot(std::string(FG_ASSET_DIR) + "/../tests/data");
  const AtlasSprite dot = *SpriteAtlas::Load("Test", "dot");
  // Of this pack only 'dot' has been loaded so far, so 'slice' and 'bad' below still have to go
  // through their recipes.
  SpriteAtlas::ClearCache();
  const AtlasSprite* dotBack = SpriteAtlas::Load("Test", "dot");
  ASSERT_NE(dotBack, nullptr);
  EXPECT_EQ(dotBack->pixels, dot.pixels);
  const AtlasSprite* slice = SpriteAtlas::Load("Test", "slice");
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(slice->border.left, 6);
  EXPECT_EQ(SpriteAtlas::Load("Test", "bad"), nullptr);
  EXPECT_TRUE(log->ContainsAt(LogLevel::Error, "Atlas Test: sprite 'bad': unknown shape 'blob'"));
  EXPECT_EQ(SpriteAtlas::Load("Test", "nothing"), nullptr);
  // The directory is static state too and would stay set for later tests.
  SpriteCache::SetDir("");
}

}  // namespace
