// The exported save's text: what goes in comes back bit-exact, and every kind of bad file is
// refused with a message that says what is wrong and where.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "base/SaveFile.h"
#include "base/SaveKeyIndex.h"
#include "engine/core/StdCompat.h"

namespace {

eng::PrefEntry Int(std::string key, int32_t v) {
  eng::PrefEntry e;
  e.key = std::move(key);
  e.type = eng::PrefType::Int;
  e.i = v;
  return e;
}
eng::PrefEntry Str(std::string key, std::string v) {
  eng::PrefEntry e;
  e.key = std::move(key);
  e.type = eng::PrefType::String;
  e.s = std::move(v);
  return e;
}
// Takes the raw bits so that a test can name an exact NaN, a negative zero or a denormal, which a
// float literal cannot always express.
eng::PrefEntry Flt(std::string key, uint32_t bits) {
  eng::PrefEntry e;
  e.key = std::move(key);
  e.type = eng::PrefType::Float;
  e.f = eng::BitCast<float>(bits);
  return e;
}

// Order counts, and only the field that belongs to the entry's type is compared. Floats are
// compared by their bits, because NaN never equals itself and 0 equals -0, so == would be wrong
// both ways.
bool SameEntries(const std::vector<eng::PrefEntry>& a, const std::vector<eng::PrefEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].type != b[i].type) return false;
    if (a[i].type == eng::PrefType::Int && a[i].i != b[i].i) return false;
    if (a[i].type == eng::PrefType::String && a[i].s != b[i].s) return false;
    if (a[i].type == eng::PrefType::Float && eng::BitCast<uint32_t>(a[i].f) != eng::BitCast<uint32_t>(b[i].f))
      return false;
  }
  return true;
}

// `text` with the first `from` replaced by `to`.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  // If the pattern is gone from the written text, the failure is recorded here and the text is
  // returned unchanged, so the caller's own check then works on an unedited file.
  EXPECT_NE(at, std::string::npos) << from;
  if (at == std::string::npos) return text;
  return text.substr(0, at) + to + text.substr(at + from.size());
}

// A sound little save of both worlds.
std::vector<eng::PrefEntry> SoundSave() {
  return {Int("GAMELV", 2),         Str("MONEY", "1.23456789012346E+17"), Str("DIAMOND", "55"),
          Str("TEMPMONEY1", "0.1"), Str("TEMPMONEY2", "98765.4321"),       Int("ROADFLV1", 9),
          Int("ROADFLV2", 0),       Int("ROADLV01", 25),                   Int("ROADLV92", 1),
          Int("RESET01", 3),        Str("OfflineDate", "1798070400"),      Str("MissionCur_0", "12")};
}

TEST(SaveFileTest, EveryValueComesBackBitExact) {
  std::vector<eng::PrefEntry> entries = SoundSave();
  // Floats of every kind, including those JSON has no number for.
  for (uint32_t bits : {0x00000000u, 0x80000000u, 0x00000001u, 0x807fffffu, 0x7f7fffffu, 0x3f4ccccdu, 0x7f800000u,
                        0xff800000u, 0x7fc00000u, 0x3e19999au})
    entries.push_back(Flt(fmt::format("f{:08x}", bits), bits));
  entries.push_back(Int("imin", std::numeric_limits<int32_t>::min()));
  entries.push_back(Int("imax", std::numeric_limits<int32_t>::max()));
  entries.push_back(Str("text", "双倍收益 \"quoted\" back\\slash\ttab\nnew line"));
  entries.push_back(Str("empty", ""));

  const std::string text = SaveFile::Write(entries, "9.9.9", 1798070400);
  std::vector<std::string> errors;
  std::optional<SaveFile::Parsed> p = SaveFile::Read(text, &errors);
  // Stops here on a refused file, since the checks below dereference p, and shows the first error
  // as the reason.
  ASSERT_TRUE(p) << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(SameEntries(p->entries, entries));
  EXPECT_EQ(p->gameVersion, "9.9.9");
  EXPECT_EQ(p->formatVersion, SaveFile::kFormatVersion);
  // One key a line, each found where it is.
  EXPECT_EQ(p->lines.front(), 8);
  EXPECT_EQ(p->lines.back(), 8 + static_cast<int>(entries.size()) - 1);
  EXPECT_NE(text.find("\"exportedAt\": \"2026-12-24 00:00:00 UTC\""), std::string::npos);
}

TEST(SaveFileTest, BadFilesAreRefusedWithWhatAndWhere) {
  const std::vector<eng::PrefEntry> good = SoundSave();
  const std::string text = SaveFile::Write(good, "0.1.0", 1798070400);
  // Edits the finished text and leaves its stored checksum as it was. The cases for version,
  // repeated key and oversized int must still name their own problem despite that.
  auto replaced = [&](const std::string& from, const std::string& to) { return Replaced(text, from, to); };
  // Files that are well-formed but carry a bad key: the checksum is right, so the key index speaks.
  auto with = [&](std::vector<eng::PrefEntry> entries) { return SaveFile::Write(entries, "0.1.0", 1798070400); };
  std::vector<eng::PrefEntry> wrongType = good, outOfRange = good, unknown = good, badMoney = good;
  // Index 7 is ROADLV01, whose range is 1 to 25: first the right digits under the wrong type, then
  // 26, one past the limit.
  wrongType[7] = Str("ROADLV01", "25");
  outOfRange[7] = Int("ROADLV01", 26);
  // Appended at the end, so the sound entries before it keep their lines.
  unknown.push_back(Int("CHEAT", 1));
  badMoney[1] = Str("MONEY", "lots");
  std::vector<eng::PrefEntry> worlds = good;
  worlds[0] = Int("GAMELV", 3);

  // The message is a part of the expected report, not all of it; the truncated case stops at
  // "(line " so as not to depend on where the cut falls.
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // The tampered level goes from 25 to 24, which is still within range, so only the checksum can
  // reveal it. The float case changes the readable value to 2 while the bits 3f800000 still mean
  // 1.
  const Case cases[] = {
      {"truncated", text.substr(0, text.size() / 2), "the file ends early: it is truncated or incomplete (line "},
      {"empty", "", "the file ends early"},
      {"tampered checksum", replaced("\"value\": 25}", "\"value\": 24}"),
       "the checksum does not match: the file was changed or damaged after it was exported"},
      {"future version", replaced("\"formatVersion\": 1", "\"formatVersion\": 2"),
       "format version 2 is newer than this game reads (up to 1)"},
      {"wrong type", with(wrongType), "line 15, key \"ROADLV01\": must be of type int, not string"},
      {"out-of-range level", with(outOfRange), "line 15, key \"ROADLV01\": 26 is out of range (1 to 25)"},
      {"third world", with(worlds), "line 8, key \"GAMELV\": 3 is out of range (1 to 2)"},
      {"unknown key", with(unknown), "key \"CHEAT\": not a key this game saves"},
      {"money that is not a number", with(badMoney), "key \"MONEY\": \"lots\" is not the text of a number"},
      {"not JSON", "MONEY=5\n", "not valid JSON: line 1, column 1"},
      {"not ours", "{\"format\": \"other\"}", "not a Floorguard save"},
      {"key twice", replaced("\"key\": \"DIAMOND\"", "\"key\": \"MONEY\""), "line 10, key \"MONEY\": the key appears twice"},
      {"float value and bits apart",
       Replaced(with({Flt("f", 0x3f800000u)}), "\"value\": 1,", "\"value\": 2,"),
       "the value 2 and the bits 3f800000 are not the same float"},
      {"int beyond 32 bits", replaced("\"value\": 25}", "\"value\": 2147483648}"),
       "line 15, key \"ROADLV01\": an int value must be a whole number from -2147483648 to 2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> problems;
    std::optional<SaveFile::Parsed> p = SaveFile::Read(c.text, &problems);
    // Refusal comes in two stages: Read reports text it cannot accept, and only a file that parses
    // reaches Validate, whose findings then replace the list.
    if (p) problems = SaveFile::Validate(*p);
    ASSERT_FALSE(problems.empty());
    // All problems are joined before the search, so a case passes whichever position its message
    // has among them.
    std::string all;
    for (auto& s : problems) all += s + "\n";
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
  }
  // The untouched file is sound.
  std::vector<std::string> problems;
  std::optional<SaveFile::Parsed> p = SaveFile::Read(text, &problems);
  ASSERT_TRUE(p);
  EXPECT_TRUE(SaveFile::Validate(*p).empty());
}

TEST(SaveKeyIndexTest, KeysAreComposedAsTheGameComposesThem) {
  struct Case {
    const char* key;
    const char* family;  // nullptr: not a key of ours
    int record;
  };
  // Numbers must be written exactly as the game writes them: the leading zeros in "ROADLV001" and
  // "07_UpgradeLv" disqualify both keys. "ROADLV03" fails because worlds end at 2, and Attack_
  // takes 1 to 10. A number matched by {n} is not a record, so -1 is expected there.
  const Case cases[] = {
      {"ROADLV01", "ROADLV{f}{w}", -1},   {"WALLCDT32", "WALLCDT{f}{w}", -1},
      {"ROADLV03", nullptr, -1},          {"ROADLV1", nullptr, -1},
      {"ROADLV001", nullptr, -1},         {"TEMPMONEY2", "TEMPMONEY{w}", -1},
      {"TEMPMONEY", nullptr, -1},         {"7_UpgradeLv", "{r}_UpgradeLv", 7},
      {"07_UpgradeLv", nullptr, -1},      {"CEOLv_12", "CEOLv_{r}", 12},
      {"AchievementState_4", "AchievementState_{r}", 4},
      {"Attack_10", "Attack_{n}", -1},    {"Attack_11", nullptr, -1},
      {"Attack_0", nullptr, -1},          {"MissionState_3", "MissionState_{r}", 3},
      {"GAMELV", "GAMELV", -1},           {"gamelv", nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto m = SaveKeyIndex::Find(c.key);
    if (!c.family) {
      EXPECT_FALSE(m);
      continue;
    }
    ASSERT_TRUE(m);
    EXPECT_EQ(m->family->pattern, c.family);
    // A family without a record number has an empty record, which value_or turns into the -1 used
    // in the table.
    EXPECT_EQ(m->record.value_or(-1), c.record);
  }
  // Records the tables do not have, and a level beyond the row's own maximum.
  auto tables = [](SaveKeyIndex::Records kind, int32_t index) -> std::optional<double> {
    // Stands in for the game's tables: upgrade record 1 exists with a maximum of 20, and an empty
    // result means that there is no such record. That gives 21 a range error but 2_UpgradeLv a
    // missing-record error.
    if (kind == SaveKeyIndex::Records::Upgrade && index == 1) return 20.0;
    return std::nullopt;
  };
  // An empty string means that the entry is accepted; anything else is the complaint.
  EXPECT_EQ(SaveKeyIndex::Check(Int("1_UpgradeLv", 20), tables), "");
  EXPECT_EQ(SaveKeyIndex::Check(Int("1_UpgradeLv", 21), tables), "21 is out of range (0 to 20)");
  EXPECT_EQ(SaveKeyIndex::Check(Int("2_UpgradeLv", 1), tables), "names record 2, which the game's tables do not have");
  EXPECT_EQ(SaveKeyIndex::Check(Int("MissionType_0", 3)), "3 is not one of 0, 1, 2, 100, 200, 300");
}

}  // namespace
