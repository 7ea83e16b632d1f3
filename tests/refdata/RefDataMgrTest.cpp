/*
 * Checks the path from table files to typed records: RefDataMgr loads each table under the
 * resource root, D2TableMgr parses it and fills the static cacheMap of the record type, and GetRef
 * looks records up by key. Some tests use the shipped tables, others write small ones into a
 * temporary root. The log is part of the contract, so start and end lines, row counts and error
 * texts are compared too. The maps, the pending counter and the resource root are shared by the
 * whole process, so the fixture clears the tables and restores the root around each test. The last
 * test runs the same loading as routines, frame by frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/CoDelegator.h"
#include "engine/assets/Resources.h"
#include "refdata/RefAchievement.h"
#include "refdata/RefCEO.h"
#include "refdata/RefCEOSkill.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefMission.h"
#include "refdata/RefProduct.h"
#include "refdata/RefSpin.h"
#include "refdata/RefTipGift.h"
#include "refdata/RefTipGuide.h"
#include "refdata/RefTipNews.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "support/Fixture.h"

namespace {

using eng::LogLevel;

// The order in which InitBasic loads the tables; the first test compares the whole info log
// against it. Each name is the record class name in lower case without its Ref prefix.
const std::vector<std::string> kOrder = {"achievement", "ceo",      "ceoskill", "mission", "product", "spin",
                                         "tipgift",     "tipguide", "tipnews",  "units",   "upgrade"};

void ClearAllTables() { RefDataMgr::ClearTables(); }

// Content lines of a shipped table: every non-empty entry after the field line.
int DataLines(const std::string& name) {
  std::ifstream in(eng::Resources::Root() + "/refdata/" + name + ".txt");
  std::string line;
  int n = 0, count = 0;
  while (std::getline(in, line))
    if (!line.empty() && ++n >= 3) ++count;
  return count;
}

class RefDataMgrTest : public fgtest::WorldTest {
 protected:
  // The tables are cleared before the test as well, since records loaded earlier in the same
  // process would still be in the static maps. The root is saved after the base set-up, so that
  // TearDown puts back what the base class had in place.
  void SetUp() override {
    WorldTest::SetUp();
    savedRoot = eng::Resources::Root();
    ClearAllTables();
  }
  void TearDown() override {
    ClearAllTables();
    eng::Resources::SetRoot(savedRoot);
    WorldTest::TearDown();
  }
  // A resource root holding only the given tables.
  void UseTables(const std::map<std::string, std::string>& tables) {
    // Tables not named here have no file, so loading them logs an error; tests that use this
    // helper and then call InitBasic have to expect that.
    std::string root = TempDir();
    std::filesystem::create_directories(root + "/refdata");
    // Binary mode writes the line ends exactly as given on every platform. The stream is a
    // temporary, so the file is closed before the loader opens it.
    for (const auto& [name, text] : tables) std::ofstream(root + "/refdata/" + name + ".txt", std::ios::binary) << text;
    eng::Resources::SetRoot(root);
  }
  std::vector<std::string> Texts(LogLevel level) {
    std::vector<std::string> out;
    for (const auto& l : log->Lines())
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  std::string savedRoot;
};

// Each table gives two info lines, and the count in the second must equal the rows found in the
// file. Comparing the full list also fixes the order and rules out extra lines.
TEST_F(RefDataMgrTest, InitBasicLoadsEveryShippedTableInOrderWithItsCount) {
  RefDataMgr::Instance()->InitBasic();
  std::vector<std::string> expected;
  for (const auto& name : kOrder) {
    int rows = DataLines(name);
    EXPECT_GT(rows, 0) << name;
    expected.push_back("LoadTable:<" + name + "> start ...");
    expected.push_back("LoadTable:<" + name + "> end !!! cnt:" + std::to_string(rows));
  }
  EXPECT_EQ(Texts(LogLevel::Info), expected);
  EXPECT_TRUE(Texts(LogLevel::Error).empty());
  EXPECT_TRUE(Texts(LogLevel::Warning).empty());
  EXPECT_EQ(RefDataMgr::pendings, 0);
}

TEST_F(RefDataMgrTest, RecordsReadEveryColumnOfTheirSchema) {
  ExpectErrors({"Failed Load_RefData from refdata/"});
  // The upgrade and mission tables mix letter cases in their enumeration cells, such as "epic" and
  // "freecash", to show that case does not matter. The texts keep their {0} and {1} marks
  // unchanged.
  UseTables({
      {"upgrade",
       "c\nIndex\tUpgradeType\tName\tIcon\tDesc\tBaseCost\tProfit\tProfitType\tMax\tGrindRate\n"
       "4\tepic\tCore\tup_x\tDamage {0}\t15\t0.25\tfreecash\t8\t2.5\n"},
      {"mission",
       "c\nMissionId\tMissionType\tMissionMethod\tFactorId\tCondition\tDesc\tRewardType\tRewardValue\n"
       "9\tAttack\tSingle\t3\t120\tHit {1} on {0}\tDiamond\t7\n"},
      {"tipguide",
       "c\nIndex\tTipGuideType\tIconStr\tDesc\tTipGuildShowType\tTime\n2\tSpin\tg_spin\tSpin it\tRandom\t30.5\n"},
  });
  RefDataMgr::Instance()->InitBasic();

  const RefUpgrade* up = RefUpgrade::GetRef(4);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->Index, 4);
  EXPECT_EQ(up->UpgradeType, UpgradeType::Epic);
  EXPECT_EQ(up->Name, "Core");
  EXPECT_EQ(up->Icon, "up_x");
  EXPECT_EQ(up->Desc, "Damage {0}");
  EXPECT_EQ(up->BaseCost, 15);
  EXPECT_FLOAT_EQ(up->Profit, 0.25f);
  EXPECT_EQ(up->ProfitType, ProfitType::FreeCash);
  EXPECT_EQ(up->Max, 8);
  EXPECT_FLOAT_EQ(up->GrindRate, 2.5f);
  // The record remembers its line in the file: comment 1, field names 2, first row 3.
  EXPECT_EQ(up->line, 3);

  const RefMission* m = RefMission::GetRef(9);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->MissionType, MissionType::Attack);
  EXPECT_EQ(m->MissionMethod, MissionMethod::Single);
  EXPECT_EQ(m->FactorId, 3);
  EXPECT_EQ(m->Condition, 120);
  EXPECT_EQ(m->RewardType, RewardType::Diamond);
  EXPECT_EQ(m->RewardValue, 7);

  const RefTipGuide* g = RefTipGuide::GetRef(2);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->TipGuideType, TipGuideType::Spin);
  EXPECT_EQ(g->IconStr, "g_spin");
  EXPECT_EQ(g->TipGuildShowType, TipGuildShowType::Random);
  EXPECT_FLOAT_EQ(g->Time, 30.5f);
}

TEST_F(RefDataMgrTest, MissingTablesLoadEmptyAfterTheLoaderError) {
  ExpectErrors({"Failed Load_RefData from refdata/"});
  UseTables({{"spin", "c\nIndex\tRewardType\tValue\tProbability\n1\tdiamond\t5\t10\n2\tCoin\t60\t90\n"}});
  RefDataMgr::Instance()->InitBasic();
  auto lines = log->Lines();
  // Gives the position of the first log line with exactly this text, or -1. The positions let the
  // test check that the error falls directly between the start and end lines of its table.
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text == text) return static_cast<int>(i);
    return -1;
  };
  int failed = at("Failed Load_RefData from refdata/ceo");
  // Must be fatal: with -1 the next line would index outside the list.
  ASSERT_GE(failed, 0);
  EXPECT_EQ(lines[failed].level, LogLevel::Error);
  EXPECT_EQ(at("LoadTable:<ceo> start ..."), failed - 1);
  EXPECT_EQ(at("LoadTable:<ceo> end !!! cnt:0"), failed + 1);
  EXPECT_GE(at("LoadTable:<spin> end !!! cnt:2"), 0);
  // One error for each table except spin, the one that exists; a missing file does not stop the
  // tables after it.
  EXPECT_EQ(Texts(LogLevel::Error).size(), kOrder.size() - 1);
  EXPECT_TRUE(RefCEO::cacheMap.empty());
  EXPECT_EQ(RefDataMgr::pendings, 0);

  // The wheel reads its reward kind in any letter case.
  ASSERT_NE(RefSpin::GetRef(1), nullptr);
  EXPECT_EQ(RefSpin::GetRef(1)->RewardType, RewardType::Diamond);
  EXPECT_EQ(RefSpin::GetRef(2)->RewardType, RewardType::Coin);
}

TEST_F(RefDataMgrTest, LaterRowWithTheSameKeyReplacesTheRecordInPlace) {
  ExpectErrors({"Failed Load_RefData from refdata/", "An item with the same key has already been",
                "表\"RefUpgrade\"：第", "字段名:填写错误 UpgradeType枚举不存在这个值, 将返回一个默认值",
                "字段名:填写错误 ProfitType枚举不存在这个值, 将返回一个默认值"});
  // "2" and "02" are different first cells to the parser but the same key to the registry; a
  // verbatim repeat is already dropped by the parser.
  UseTables({{"upgrade", "c\nIndex\tName\tMax\n1\tOne\t1\n2\tFirst\t2\n02\tLast\t3\n2\tDropped\t4\n"}});
  RefDataMgr::Instance()->InitBasic();
  EXPECT_EQ(RefUpgrade::cacheMap.size(), 2u);
  const RefUpgrade* two = RefUpgrade::GetRef(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->Name, "Last");
  EXPECT_EQ(two->Max, 3);
  EXPECT_TRUE(log->ContainsPart("upgrade : 键:2 , 行:6"));
  EXPECT_TRUE(log->Contains("LoadTable:<upgrade> end !!! cnt:2"));

  // Table order is kept, and a reload keeps the records the game already holds.
  std::vector<int> keys;
  for (const auto& e : RefUpgrade::cacheMap) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<int>{1, 2}));
  RefDataMgr::Instance()->InitBasic();
  // The same address after a reload: game objects keep pointers to these records, so loading must
  // refill them and not create new ones.
  EXPECT_EQ(RefUpgrade::GetRef(2), two);
  EXPECT_EQ(two->Name, "Last");
}

TEST_F(RefDataMgrTest, KeyCellThatIsNotANumberStoresUnderZero) {
  ExpectErrors({"Failed Load_RefData from refdata/", "表\"RefUnits\"：第"});
  // The text "first" is read as the integer 0 and the row is stored under that key. The units
  // table has a single column, so its one-cell row is a valid row and not an empty line.
  UseTables({{"tipnews", "c\nIndex\tTitle\tDesc\nfirst\tA\ta\n3\tB\tb\n"}, {"units", "c\nPart\nK\n"}});
  RefDataMgr::Instance()->InitBasic();
  ASSERT_NE(RefTipNews::GetRef(0), nullptr);
  EXPECT_EQ(RefTipNews::GetRef(0)->Title, "A");
  EXPECT_EQ(RefTipNews::GetRef(3)->Title, "B");
  // No key column at all: key 0, and the key field's getter reports the missing column.
  ASSERT_NE(RefUnits::GetRef(0), nullptr);
  EXPECT_EQ(RefUnits::GetRef(0)->Part, "K");
  EXPECT_TRUE(log->Contains("表\"RefUnits\"：第3行第UnitsID列数据填写错误: "));
}

TEST_F(RefDataMgrTest, GetRefFindsStoredKeysAndReportsMissingOnes) {
  ExpectErrors({"error RefCEO key", "error RefUpgrade key:-"});
  RefDataMgr::Instance()->InitBasic();
  // Drops the loading messages, so the empty log below proves that successful lookups write
  // nothing.
  log->Clear();
  ASSERT_NE(RefCEO::GetRef(1), nullptr);
  EXPECT_FALSE(RefCEO::GetRef(1)->Name.empty());
  EXPECT_NE(RefUnits::GetRef(0), nullptr);
  EXPECT_TRUE(log->Lines().empty());

  // An unknown key gives a null pointer and an error naming type and key, so callers have to check
  // the result.
  EXPECT_EQ(RefCEO::GetRef(99), nullptr);
  EXPECT_TRUE(log->ContainsAt(LogLevel::Error, "error RefCEO key:99"));
  EXPECT_EQ(RefUpgrade::GetRef(-5), nullptr);
  EXPECT_TRUE(log->ContainsAt(LogLevel::Error, "error RefUpgrade key:-5"));
}

// Generic key types of the loader, and a row that fails as a whole.
class RefByName : public RefBase {
 public:
  std::string Code;
  int32_t Value = 0;
  // Names the column whose cell becomes the key in the table.
  std::string GetFirstKeyName() const override { return "Code"; }
  void LoadByLine(const TableRow& row, int lineNo) override {
    // The base call comes first: it makes this row the one the getters below read from.
    RefBase::LoadByLine(row, lineNo);
    Code = GetString("Code");
    Value = GetInt("Value");
  }
};

class RefByKind : public RefBase {
 public:
  ::RewardType Kind = ::RewardType::Coin;
  std::string GetFirstKeyName() const override { return "Kind"; }
  void LoadByLine(const TableRow& row, int lineNo) override {
    RefBase::LoadByLine(row, lineNo);
    Kind = GetEnum<::RewardType>("Kind");
  }
};

TEST_F(RefDataMgrTest, TextAndEnumerationKeysAndFailedRows) {
  ExpectErrors({"Value cannot be null. (Parameter", "byname表第", "Requested value", "bykind表第"});
  TableInfo named = D2TableMgr::LoadTableByText("t", "c\nCode\tValue\nab\t1\ncd\t2\n", 2, 3);
  RefTable<std::string, RefByName> byName;
  // The log uses the name derived from the record type, "byname", and not the "t" passed to the
  // parser.
  EXPECT_TRUE(D2TableMgr::LoadByTable(byName, named));
  ASSERT_NE(byName.Find("cd"), nullptr);
  EXPECT_EQ(byName.Find("cd")->Value, 2);
  EXPECT_TRUE(log->Contains("LoadTable:<byname> end !!! cnt:2"));

  // Rows without their text key cannot be stored: each is reported with its line and skipped.
  TableInfo keyless = D2TableMgr::LoadTableByText("t", "c\nValue\tName\n5\tx\n6\ty\n", 2, 3);
  log->Clear();
  RefTable<std::string, RefByName> none;
  EXPECT_TRUE(D2TableMgr::LoadByTable(none, keyless));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(
      Texts(LogLevel::Error),
      (std::vector<std::string>{
          "Value cannot be null. (Parameter 'key')", "byname表第3行解析错误 字段填写错误或是枚举不存在或是存在空行",
          "Value cannot be null. (Parameter 'key')", "byname表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"}));
  EXPECT_TRUE(log->Contains("LoadTable:<byname> end !!! cnt:0"));
  // The current row must be released even when rows fail, or later getters would read from a row
  // that is gone.
  EXPECT_EQ(RefBase::lineValue, nullptr);

  TableInfo kinds = D2TableMgr::LoadTableByText("t", "c\nKind\nDIAMOND\nruby\n0\n", 2, 3);
  log->Clear();
  RefTable<::RewardType, RefByKind> byKind;
  D2TableMgr::LoadByTable(byKind, kinds);
  EXPECT_EQ(byKind.size(), 2u);
  EXPECT_NE(byKind.Find(RewardType::Diamond), nullptr);
  EXPECT_NE(byKind.Find(RewardType::Coin), nullptr);
  EXPECT_TRUE(log->ContainsAt(LogLevel::Error, "bykind表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"));
  EXPECT_TRUE(log->Contains("LoadTable:<bykind> end !!! cnt:2"));
}

TEST_F(RefDataMgrTest, DelayedLoadingRunsOnTheDelegator) {
  // With nothing pending, the routine finishes within two frames and stores as many records as the
  // file has rows.
  eng::RoutineHandle load = CoDelegator::StartRoutine(RefDataMgr::Instance()->Co_LoadGeneric(RefProduct::cacheMap));
  StepFrames(2);
  EXPECT_FALSE(load.running());
  EXPECT_EQ(RefDataMgr::pendings, 0);
  EXPECT_EQ(static_cast<int>(RefProduct::cacheMap.size()), DataLines("product"));

  // A load still counted as pending holds the routine back frame by frame.
  RefDataMgr::pendings = 1;
  load = CoDelegator::StartRoutine(RefDataMgr::Instance()->Co_LoadGeneric(RefUnits::cacheMap));
  StepFrames(3);
  EXPECT_TRUE(load.running());
  // Lets the waiting routine finish, and also resets the static counter, which would otherwise
  // hold back loads started later.
  RefDataMgr::pendings = 0;
  StepFrames(2);
  EXPECT_FALSE(load.running());

  // The earlier loads have logged their own lines. After this, the exact comparison shows that
  // Init writes its two messages and no LoadTable line.
  log->Clear();
  eng::RoutineHandle init = CoDelegator::StartRoutine(RefDataMgr::Instance()->Init());
  StepFrames(2);
  EXPECT_FALSE(init.running());
  std::vector<std::string> info = Texts(LogLevel::Info);
  EXPECT_EQ(info, (std::vector<std::string>{"RefDataMgr Init Start!!!", "RefDataMgr Init End!!!"}));
}

}  // namespace
