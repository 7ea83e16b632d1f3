/*
 * Checks how game values become keys and text in the preference store: booleans as integers,
 * enumeration values as key names, doubles and 64-bit stamps as strings. A new in-memory store
 * goes in before each test, so the tests share no saved values. Several checks write through
 * LocalSave and read through eng::Prefs, or the other way round, because a round trip through
 * LocalSave alone would hide a wrong key that both directions agree on. The expected strings are
 * the storage format itself, so changing one means that values saved under the old form no longer
 * read back.
 */
#include "base/LocalSave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/GameState.h"
#include "battle/EnemyControl.h"
#include "battle/LockCdt.h"
#include "battle/RoadControl.h"
#include "battle/TimeLockCdt.h"
#include "engine/prefs/MemoryPrefs.h"
#include "progression/AchievementState.h"
#include "progression/CurrencyType.h"
#include "progression/MissionState.h"
#include "progression/MissionType.h"
#include "progression/TipType.h"
#include "refdata/RefEnums.h"
#include "support/Fixture.h"
#include "ui/screens/FlyRewardType.h"
#include "ui/screens/ShopType.h"

namespace {

class LocalSaveTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Installed after the base set-up so that this store is the one in force when the test body
    // runs. It starts empty, which the checks on missing keys rely on.
    eng::Prefs::SetStore(std::make_shared<eng::MemoryPrefs>());
  }
};

TEST_F(LocalSaveTest, BooleansAreTheIntegerOne) {
  LocalSave::SetBool("k", true);
  EXPECT_EQ(LocalSave::GetInt("k", 0), 1);
  LocalSave::SetBool("k", false);
  // The default 9 differs from the expected 0, so this passes only if false was really stored and
  // not treated as a missing key.
  EXPECT_EQ(LocalSave::GetInt("k", 9), 0);
  // Only the integer 1 reads as true. With 2 stored and true as the default, the result is still
  // false, so neither "not zero" nor the default decides here.
  LocalSave::SetInt("k", 2);
  EXPECT_FALSE(LocalSave::GetBool("k", true));
  LocalSave::SetInt("k", 1);
  EXPECT_TRUE(LocalSave::GetBool("k", false));
  EXPECT_TRUE(LocalSave::GetBool("missing", true));
  EXPECT_FALSE(LocalSave::GetBool("missing", false));
  LocalSave::SetString("text", "1");  // not an integer: the default decides
  EXPECT_FALSE(LocalSave::GetBool("text", false));
}

TEST_F(LocalSaveTest, ValueKeysUseTheirTextForm) {
  // Stored under the raw text key, then read through the enumeration value: 42 instead of the
  // default 5 shows that both name the same entry. DiamondChange has no entry and gives its
  // default.
  eng::Prefs::SetInt("MoneyChange", 42);
  EXPECT_EQ(LocalSave::GetInt(SendType::MoneyChange, 5), 42);
  EXPECT_EQ(LocalSave::GetInt(SendType::DiamondChange, 5), 5);
  LocalSave::SetInt(MissionType::Earn, 3);
  EXPECT_EQ(eng::Prefs::GetInt("Earn", 0), 3);
  LocalSave::SetInt(static_cast<MissionType>(7), 8);  // no member name: its number
  EXPECT_EQ(eng::Prefs::GetInt("7", 0), 8);
  LocalSave::SetInt(12, 4);
  EXPECT_EQ(LocalSave::GetInt("12", 0), 4);
}

// Every enumeration of the game keys on its member name, whichever name table it keeps; a value
// without a member keys on its number.
TEST_F(LocalSaveTest, EveryEnumerationKeysOnItsMemberName) {
  int n = 0;
  // Every call stores a new number, so a value left by an earlier call cannot satisfy a later one.
  // The raw read proves the exact key text, and the second read proves that the getter builds the
  // same key as the setter.
  auto check = [&n](auto value, const char* key) {
    ++n;
    LocalSave::SetInt(value, n);
    EXPECT_EQ(eng::Prefs::GetInt(key, -1), n) << key;
    EXPECT_EQ(LocalSave::GetInt(value, -1), n) << key;
  };
  check(GameState::Main, "Main");
  check(SendType::TempMoneyChange, "TempMoneyChange");
  check(CurrencyType::Diamond, "Diamond");
  check(RewardType::Coin, "Coin");
  check(ProfitType::AttackIncome, "AttackIncome");
  check(CEOSkillType::FloorTime, "FloorTime");
  check(LockCdt::UnShowUnLock, "UnShowUnLock");
  check(WallCdt::Have, "Have");
  check(EnemyCdt::Attrack, "Attrack");
  check(TimeLockCdt::Money, "Money");
  check(MissionState::Doing, "Doing");
  check(AchievementState::Skip, "Skip");
  check(TipType::Gift, "Gift");
  check(FlyRewardType::DoubleIncome, "DoubleIncome");
  check(ShopType::TimeWarp, "TimeWarp");
  check(static_cast<GameState>(9), "9");
  check(static_cast<LockCdt>(-1), "-1");
  EXPECT_EQ(GameStateName(GameState::Loading), "Loading");
}

TEST_F(LocalSaveTest, KeyComposition) {
  EXPECT_EQ(LocalSave::WorldKey("TEMPMONEY", 1), "TEMPMONEY1");
  EXPECT_EQ(LocalSave::WorldKey("TEMPMONEY", 3), "TEMPMONEY3");
  // The two numbers follow the name with no separator, floor first and world last: floor 10 in
  // world 1 gives ROADLV101. Swapping the arguments would silently address another entry.
  EXPECT_EQ(LocalSave::FloorKey("ROADLV", 0, 1), "ROADLV01");
  EXPECT_EQ(LocalSave::FloorKey("ROADLV", 10, 1), "ROADLV101");
  EXPECT_EQ(LocalSave::FloorKey("WALLCDT", 3, 2), "WALLCDT32");
  EXPECT_EQ(LocalSave::RecordKey("CEOLv_", 3), "CEOLv_3");
  EXPECT_EQ(LocalSave::FormatKey("{0}_UpgradeLv", 7), "7_UpgradeLv");
  EXPECT_EQ(LocalSave::FormatKey("AchievementState_{0}", 4), "AchievementState_4");
  // Doubled braces stand for one literal brace, so the outer pairs survive as { and } while the
  // inner {0} becomes 12.
  EXPECT_EQ(LocalSave::FormatKey("{{{0}}}", 12), "{12}");
}

TEST_F(LocalSaveTest, DoubleText) {
  const double dmax = std::numeric_limits<double>::max();
  // At most 15 significant digits are kept, and the exponent after rounding picks the notation:
  // 0.0001 stays plain, 0.00001 becomes 1E-05. The exponent carries a sign and at least two
  // digits, and negative zero loses its sign.
  const std::pair<double, const char*> cases[] = {
      {1500, "1500"},
      {0.1, "0.1"},
      {1e15, "1E+15"},
      {999999999999999, "999999999999999"},
      {999999999999999.9, "1E+15"},  // rounds up to 15 digits, then switches notation
      {123456789012345678.0, "1.23456789012346E+17"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {2.5e-7, "2.5E-07"},
      {-1234.5, "-1234.5"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {0.0, "0"},
      {-0.0, "0"},
      {1e100, "1E+100"},
      {dmax, "1.79769313486232E+308"},
      {5e-324, "4.94065645841247E-324"},
      {12345678901234.5, "12345678901234.5"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::nan(""), "NaN"},
  };
  for (auto& [value, text] : cases) {
    EXPECT_EQ(LocalSave::DoubleToText(value), text) << value;
    // The store gets the same text, a short one after a long one included.
    LocalSave::SetDouble("MONEY", value);
    EXPECT_EQ(LocalSave::GetString("MONEY", ""), text) << value;
  }
}

// No stored text reads as infinity or NaN: beyond the range saturates at the largest double (the
// writer's own text of it rounds past it), the words read 0.
TEST_F(LocalSaveTest, LenientDoubleRead) {
  const double max = std::numeric_limits<double>::max();
  // Outer spaces, a leading sign and a missing digit on one side of the point are accepted.
  // Otherwise the whole text must be a number: "12abc" gives 0, not the 12 at its start.
  const std::pair<const char*, double> cases[] = {
      {"1E+15", 1e15},
      {"1.23456789012346E+17", 1.23456789012346e17},
      {" 12.5 ", 12.5},
      {"-3", -3},
      {"+4", 4},
      {".5", 0.5},
      {"5.", 5},
      {"2.5e-3", 0.0025},
      {"1.79769313486232E+308", max},  // the writer's text of the largest double
      {"1e309", max},
      {"-1e400", -max},
      {"Infinity", 0},
      {"-Infinity", 0},
      {"NaN", 0},
      {"inf", 0},
      {"nan", 0},
      {"abc", 0},
      {"", 0},
      {"1,000", 0},
      {"1e", 0},
      {"--1", 0},
      {"1.2.3", 0},
      {"0x10", 0},
      {"12abc", 0},
      {".", 0},
  };
  for (auto& [text, value] : cases) EXPECT_EQ(LocalSave::TextToDouble(text), value) << '"' << text << '"';
}

TEST_F(LocalSaveTest, DoublesAndStampsAsText) {
  EXPECT_EQ(LocalSave::GetDouble("MONEY"), 0.0);  // missing reads "0"
  LocalSave::SetDouble("MONEY", 1234567890123456789.0);
  EXPECT_EQ(LocalSave::GetString("MONEY", ""), "1.23456789012346E+18");
  EXPECT_EQ(LocalSave::GetDouble("MONEY"), 1.23456789012346e18);  // 15 digits survive, no more
  LocalSave::SetString("MONEY", "abc");
  EXPECT_EQ(LocalSave::GetDouble("MONEY"), 0.0);
  EXPECT_TRUE(log->Lines().empty());

  EXPECT_EQ(LocalSave::GetLong("OfflineDate"), 0);
  LocalSave::SetLong("OfflineDate", 1798006500123);
  EXPECT_EQ(LocalSave::GetString("OfflineDate", ""), "1798006500123");
  EXPECT_EQ(LocalSave::GetLong("OfflineDate"), 1798006500123);
  // Unlike doubles, whole numbers do not saturate: the twenty-digit text is beyond 64 bits and
  // yields the default. The default is -7 so that a fallback cannot be confused with a parsed 0.
  for (const char* bad : {"12.5", "1,000", "", "99999999999999999999", "+-1"}) {
    LocalSave::SetString("OfflineDate", bad);
    EXPECT_EQ(LocalSave::GetLong("OfflineDate", -7), -7) << bad;
  }
  LocalSave::SetString("OfflineDate", " -42 ");
  EXPECT_EQ(LocalSave::GetLong("OfflineDate"), -42);
}

TEST_F(LocalSaveTest, HasKeyAndDeleteAll) {
  LocalSave::SetFloat("f", 0.5f);
  LocalSave::SetString("s", "x");
  EXPECT_TRUE(LocalSave::HasKey("f"));
  EXPECT_EQ(LocalSave::GetFloat("f", 0.f), 0.5f);
  LocalSave::DeleteAll();
  EXPECT_FALSE(LocalSave::HasKey("f"));
  EXPECT_FALSE(LocalSave::HasKey("s"));
}

}  // namespace
