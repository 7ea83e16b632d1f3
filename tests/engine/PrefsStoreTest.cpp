// Type rules shared by every preference store: the in-memory one and the SQLite one must agree.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "support/Fixture.h"

using namespace eng;

namespace {

struct StoreKind {
  const char* name;
  std::function<std::shared_ptr<PrefsStore>(const std::string& dir)> make;
};

class PrefsStoreTest : public fgtest::WorldTest, public ::testing::WithParamInterface<StoreKind> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    store = GetParam().make(TempDir());
    ASSERT_NE(store, nullptr);
  }
  std::shared_ptr<PrefsStore> store;
};

TEST_P(PrefsStoreTest, KeyHoldsOneTypeAndOtherTypesReadTheDefault) {
  PrefsStore& s = *store;
  EXPECT_FALSE(s.HasKey("k"));
  EXPECT_EQ(s.GetInt("k", 7), 7);
  EXPECT_EQ(s.TypeOf("k"), std::nullopt);

  s.SetInt("k", 5);
  EXPECT_EQ(s.GetInt("k", 0), 5);
  EXPECT_EQ(s.GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(s.GetString("k", "d"), "d");
  EXPECT_EQ(s.TypeOf("k"), PrefType::Int);

  s.SetString("k", "text");  // replaces the integer
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_EQ(s.GetString("k", ""), "text");
  EXPECT_EQ(s.TypeOf("k"), PrefType::String);

  s.SetFloat("k", 0.25f);
  EXPECT_EQ(s.GetFloat("k", 0.f), 0.25f);
  EXPECT_EQ(s.GetString("k", "d"), "d");
  EXPECT_EQ(s.TypeOf("k"), PrefType::Float);

  s.SetString("empty", "");
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_EQ(s.GetString("empty", "d"), "");
}

TEST_P(PrefsStoreTest, DeleteKeyDeleteAllAndKeys) {
  PrefsStore& s = *store;
  s.SetInt("b", 1);
  s.SetFloat("a", 2.f);
  s.SetString("c", "3");
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "b", "c"}));
  s.DeleteKey("b");
  s.DeleteKey("missing");
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_EQ(s.GetInt("b", 9), 9);
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "c"}));
  s.DeleteAll();
  EXPECT_TRUE(s.Keys().empty());
  EXPECT_FALSE(s.HasKey("a"));
}

// Values are mostly read and then written back under the same key: a key just read still
// follows every change of the store, its deletion, a replacement of the whole store and the
// growth of the store around it.
TEST_P(PrefsStoreTest, AKeyJustReadFollowsEveryChangeOfTheStore) {
  PrefsStore& s = *store;
  s.SetString("k", "1");
  EXPECT_EQ(s.GetString("k", ""), "1");
  s.SetString("k", "2");
  EXPECT_EQ(s.GetString("k", ""), "2");
  s.DeleteKey("k");
  EXPECT_FALSE(s.HasKey("k"));
  EXPECT_EQ(s.GetString("k", "gone"), "gone");
  s.SetInt("k", 3);
  EXPECT_EQ(s.GetInt("k", 0), 3);
  for (int i = 0; i < 500; ++i) s.SetInt("other" + std::to_string(i), i);  // the store grows
  s.SetInt("k", 4);
  EXPECT_EQ(s.GetInt("k", 0), 4);
  EXPECT_EQ(s.GetInt("other499", 0), 499);
  std::string error;
  ASSERT_TRUE(s.ReplaceAll({PrefEntry{"k", PrefType::String, 0, 0.f, "five"}}, &error)) << error;
  EXPECT_EQ(s.GetString("k", ""), "five");
  EXPECT_FALSE(s.HasKey("other1"));
  s.DeleteAll();
  EXPECT_EQ(s.GetString("k", "none"), "none");
  s.SetString("k", "6");
  EXPECT_EQ(s.TypeOf("k"), PrefType::String);
  EXPECT_EQ(s.GetString("k", ""), "6");
}

TEST(MemoryPrefsTest, ACopyReadsAndWritesItsOwnEntries) {
  MemoryPrefs a;
  a.SetString("k", "a");
  EXPECT_EQ(a.GetString("k", ""), "a");
  MemoryPrefs b = a;
  b.SetString("k", "b");
  EXPECT_EQ(a.GetString("k", ""), "a");
  EXPECT_EQ(b.GetString("k", ""), "b");
  a = b;
  a.SetString("k", "c");
  EXPECT_EQ(b.GetString("k", ""), "b");
  EXPECT_EQ(a.GetString("k", ""), "c");
}

TEST_P(PrefsStoreTest, KeysAndValuesAreOpaqueText) {
  PrefsStore& s = *store;
  const std::string nul("a\0b", 3);
  const std::pair<std::string, std::string> cases[] = {
      {"x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
      {"", "empty key"},
      {"金钱", "没有钻石"},
      {nul, nul},
      {"?1", "%s %n {0}"},
  };
  for (auto& [k, v] : cases) s.SetString(k, v);
  for (auto& [k, v] : cases) EXPECT_EQ(s.GetString(k, "missing"), v) << k;
  EXPECT_EQ(s.Keys().size(), std::size(cases));
}

TEST_P(PrefsStoreTest, IntAndFloatExtremes) {
  PrefsStore& s = *store;
  s.SetInt("min", std::numeric_limits<int32_t>::min());
  s.SetInt("max", std::numeric_limits<int32_t>::max());
  s.SetFloat("inf", -std::numeric_limits<float>::infinity());
  s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.GetInt("min", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(s.GetInt("max", 0), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(s.GetFloat("inf", 0.f), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(s.GetFloat("nan", 0.f)));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsStoreTest,
    ::testing::Values(StoreKind{"Memory", [](const std::string&) { return std::make_shared<MemoryPrefs>(); }},
                      StoreKind{"Sqlite",
                                [](const std::string& dir) -> std::shared_ptr<PrefsStore> {
                                  return SqlitePrefs::Open(dir + "/" + kPrefsFileName);
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& kind) { return std::string(kind.param.name); });

}  // namespace
