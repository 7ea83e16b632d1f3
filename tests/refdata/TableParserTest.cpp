/*
 * Checks the parser that turns tab-separated text into rows, given the line of the field names and
 * the first content line, both counted from 1. A row maps field names to trimmed cells and is
 * stored under its first cell in file order. Problems are logged with table name and line number,
 * and the tests pin which of them skip a row and which end the table. Most tests pass text
 * directly; the last one goes through a text asset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "refdata/D2TableMgr.h"
#include "support/Fixture.h"

namespace {

using eng::LogLevel;

class TableParserTest : public fgtest::WorldTest {
 protected:
  // Keeps the order of the table, so the comparisons check row order as well as the keys.
  std::vector<std::string> Keys(const TableInfo& t) {
    std::vector<std::string> keys;
    for (const auto& e : t) keys.push_back(e.first);
    return keys;
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& l : log->Lines())
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  }
};

TEST_F(TableParserTest, FieldLineNamesColumnsAndContentLinesBecomeRowsInFileOrder) {
  TableInfo t = D2TableMgr::LoadTableByText("t", "a description\nIndex\tName\n1\tA\n2\tB", 2, 3);
  ASSERT_EQ(Keys(t), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(*t.Find("1"), (TableRow{{"Index", "1"}, {"Name", "A"}}));
  EXPECT_EQ(*t.Find("2"), (TableRow{{"Index", "2"}, {"Name", "B"}}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TableParserTest, EmptyEntriesAreNotCountedButBlankLinesAre) {
  ExpectErrors({"这是一个空行,表:t , 行"});
  // Lines: 1 comment, 2 fields, (empty entry dropped), 3 row, 4 blank, 5 a single cell.
  TableInfo t = D2TableMgr::LoadTableByText("t", "c\nIndex\tName\n\n\n1\tA\n   \nX\n2\tB\n", 2, 3);
  EXPECT_EQ(Keys(t), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Errors(), (std::vector<std::string>{"这是一个空行,表:t , 行:5"}));
}

TEST_F(TableParserTest, SingleCellIsAnEmptyLineOnlyWhenTheTableHasMoreColumns) {
  ExpectErrors({"这是一个空行,表:three , 行"});
  // The row "7" has one cell for three columns and is treated as empty. Two cells are enough for a
  // row, and the missing third one is filled with an empty string.
  TableInfo three = D2TableMgr::LoadTableByText("three", "c\nA\tB\tC\n7\n8\t1\n", 2, 3);
  EXPECT_EQ(Keys(three), (std::vector<std::string>{"8"}));
  EXPECT_EQ(*three.Find("8"), (TableRow{{"A", "8"}, {"B", "1"}, {"C", ""}}));
  EXPECT_EQ(Errors(), (std::vector<std::string>{"这是一个空行,表:three , 行:3"}));

  log->Clear();
  TableInfo one = D2TableMgr::LoadTableByText("one", "c\nA\n7\n", 2, 3);
  EXPECT_EQ(Keys(one), (std::vector<std::string>{"7"}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TableParserTest, CellsAreTrimmedKeysAreNotExtraCellsIgnoredRepeatedFieldKeepsLaterColumn) {
  TableInfo t = D2TableMgr::LoadTableByText("t", "c\r\n Id \tName\tName\r\n 1 \t x \t y \tz\r\n", 2, 3);
  // The key is the raw first cell with its spaces, while the same cell stored under Id is trimmed.
  // Lookups by key must use the untrimmed text.
  ASSERT_EQ(Keys(t), (std::vector<std::string>{" 1 "}));
  EXPECT_EQ(*t.Find(" 1 "), (TableRow{{"Id", "1"}, {"Name", "y"}}));
  // The platform's white space includes the ideographic space of Chinese text.
  TableInfo cjk = D2TableMgr::LoadTableByText("cjk", "c\nId\tName\n1\t\xE3\x80\x80名字\xC2\xA0\n", 2, 3);
  EXPECT_EQ(cjk.Find("1")->at("Name"), "名字");
}

TEST_F(TableParserTest, RepeatedFirstCellKeepsTheFirstRowAndLogsKeyAndLine) {
  ExpectErrors({"An item with the same key has already been"});
  // The first row wins here, the reverse of the record registry, where a later row with an equal
  // key overwrites the earlier one.
  TableInfo t = D2TableMgr::LoadTableByText("upgrade", "c\nIndex\tName\n1\tA\n1\tB\n2\tC\n", 2, 3);
  EXPECT_EQ(Keys(t), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(t.Find("1")->at("Name"), "A");
  EXPECT_EQ(
      Errors(),
      (std::vector<std::string>{"An item with the same key has already been added. Key: 1 upgrade : 键:1 , 行:4"}));
}

TEST_F(TableParserTest, ContentBeforeAnyFieldNamesStopsTheTable) {
  ExpectErrors({"ParseTable fieldCnt null(fieldLine"});
  // The field line is blank, so it is skipped and no names are ever read.
  TableInfo blankFields = D2TableMgr::LoadTableByText("t", "c\n  \t \n1\tA\n", 2, 3);
  EXPECT_TRUE(blankFields.empty());
  EXPECT_EQ(Errors(), (std::vector<std::string>{"ParseTable fieldCnt null(fieldLine: 2), name: t"}));

  // Rows read before the problem are kept.
  log->Clear();
  TableInfo early = D2TableMgr::LoadTableByText("t", "Index\tName\n1\tA\n2\tB\n", 1, 2);
  EXPECT_EQ(Keys(early), (std::vector<std::string>{"1", "2"}));
  TableInfo late = D2TableMgr::LoadTableByText("t", "c\n1\tA\nIndex\tName\n2\tB\n", 3, 2);
  EXPECT_TRUE(late.empty());
  EXPECT_EQ(Errors(), (std::vector<std::string>{"ParseTable fieldCnt null(fieldLine: 3), name: t"}));
}

TEST_F(TableParserTest, NothingToReadGivesAnEmptyTableWithoutMessages) {
  // Text that ends before the first content line is a valid empty table, not an error. The same
  // holds for a null asset on the line below the loop.
  for (const char* text : {"", "\n\n\n", "only a comment", "c\nIndex\tName\n"})
    EXPECT_TRUE(D2TableMgr::LoadTableByText("t", text, 2, 3).empty()) << text;
  EXPECT_TRUE(D2TableMgr::LoadTable(nullptr, 2, 3).empty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TableParserTest, ResourceTextIsReadUnderItsNameWithoutTheByteOrderMark) {
  ExpectErrors({"An item with the same key has already been"});
  eng::TextAsset asset{"spin", "\xEF\xBB\xBFIndex\tValue\n1\t5\n1\t6\n"};
  TableInfo t = D2TableMgr::LoadTable(&asset, 1, 2);
  ASSERT_EQ(Keys(t), (std::vector<std::string>{"1"}));
  // If the byte order mark were kept, it would become part of the first field name and a lookup of
  // "Index" would find nothing.
  EXPECT_EQ(t.Find("1")->count("Index"), 1u);
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{"An item with the same key has already been added. Key: 1 spin : 键:1 , 行:3"}));
}

}  // namespace
