/*
 * Checks how text cells of a data table become typed values, and which error lines a bad cell
 * leaves in the log. Two paths are covered: the getters of a record, which read a named field of
 * the row being loaded and fall back to a default, and the static parsers, which take plain text
 * and return no value on failure. The Show overloads turn each result into text, so one table of
 * cases can hold numbers, enumerations and lists together. Values and messages are both compared,
 * since the two paths accept the same text with different strictness.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "refdata/RefBase.h"
#include "support/Fixture.h"

namespace {

// The bare record adds nothing to RefBase; its class name is what the messages quote as the table
// name.
class Probe : public RefBase {};

// A value as text, for one table of expectations across the getters.
std::string Show(int32_t v) { return std::to_string(v); }
std::string Show(int64_t v) { return std::to_string(v); }
std::string Show(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
std::string Show(bool v) { return v ? "true" : "false"; }
// The quotes make an empty string and leftover spaces visible in a failed comparison.
std::string Show(const std::string& v) { return "'" + v + "'"; }
template <NamedEnum E>
std::string Show(E v) {
  return EnumName(v);
}
// Keep the scalar overloads above this template. For an element such as int32_t or std::string,
// argument-dependent lookup does not search this namespace, so an overload declared further down
// would not be found.
template <class T>
std::string Show(const std::vector<T>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ',';
    s += Show(v[i]);
  }
  s += ']';
  return s;
}
// An empty optional prints as "none", which keeps a failed parse apart from a valid 0, false or
// empty string.
template <class T>
std::string Show(const std::optional<T>& v) {
  return v ? Show(*v) : "none";
}

struct Case {
  const char* name;
  std::optional<std::string> cell;  // the cell of field "F"; none: the row has no such field
  std::function<std::string(Probe&)> read;
  std::string expected;
  std::vector<std::string> errors;
};

// Row 7 and column F match the line number and field name the first test uses. What follows the
// colon is the text of the cell, and nothing when the field is missing.
const std::string kMissing = "表\"Probe\"：第7行第F列数据填写错误: ";
std::string CellError(const std::string& text) { return kMissing + text; }
std::string EnumError(const std::string& field, const std::string& type, const std::string& text) {
  return "字段名" + field + ":填写错误 " + type + "枚举不存在" + text + "这个值, 将返回一个默认值";
}
const std::string kBadFormat = "Input string was not in a correct format.";

class RefBaseTest : public fgtest::WorldTest {};

TEST_F(RefBaseTest, TypedGettersDefaultsAndMessages) {
  ExpectErrors({"表\"Probe\"：第", "字段名:填写错误 MissionType枚举不存在这个值, 将返回一个默认值",
                "字段名F:填写错误 MissionType枚举不存在", "ParseValue type:Int"});
  auto Int = [](Probe& p) { return Show(p.GetInt("F")); };
  auto Float = [](Probe& p) { return Show(p.GetFloat("F")); };
  auto Bool = [](Probe& p) { return Show(p.GetBool("F")); };
  auto Str = [](Probe& p) { return Show(p.GetString("F")); };
  auto Enum = [](Probe& p) { return Show(p.GetEnum<MissionType>("F")); };
  auto IntList = [](Probe& p) { return Show(p.GetList<int32_t>("F")); };
  auto TextList = [](Probe& p) { return Show(p.GetList<std::string>("F")); };
  // A missing field is reported, an empty cell silently gives the default. Numbers that cannot be
  // read, such as "5.0" or 2147483648 for an int, also become 0 without a message, while a bad
  // bool or enumeration is logged. In a list an empty part counts as 0, so "4;;5;" has four
  // entries, but a part that fails is left out and logged twice. The split literal in the wide
  // space row keeps the digit 1 from being read as part of the hex escape.
  const std::vector<Case> cases = {
      {"int missing", std::nullopt, Int, "0", {CellError("")}},
      {"int empty", "", Int, "0", {}},
      {"int plain", "42", Int, "42", {}},
      {"int signed", "-17", Int, "-17", {}},
      {"int plus", "+8", Int, "8", {}},
      {"int decimal point", "5.0", Int, "0", {}},
      {"int thousands", "1,000", Int, "0", {}},
      {"int overflow", "2147483648", Int, "0", {}},
      {"int lowest", "-2147483648", Int, "-2147483648", {}},
      {"int words", "ten", Int, "0", {}},
      {"float missing", std::nullopt, Float, "0", {CellError("")}},
      {"float empty", "", Float, "0", {}},
      {"float point", "1.5", Float, "1.5", {}},
      {"float exponent", "2.5e-3", Float, "0.0025", {}},
      {"float big", "1E+15", Float, "1e+15", {}},
      {"float comma", "1,5", Float, "0", {}},
      {"float overflow", "1e40", Float, "0", {}},
      {"float words", "NaN", Float, "0", {}},
      {"bool missing", std::nullopt, Bool, "false", {CellError("")}},
      {"bool empty", "", Bool, "false", {}},
      {"bool upper", "TRUE", Bool, "true", {}},
      {"bool mixed", "fAlSe", Bool, "false", {}},
      {"bool digit", "1", Bool, "false", {CellError("1")}},
      {"bool wide spaces", "\xE3\x80\x80TRUE\xC2\xA0", Bool, "true", {}},  // Unicode trim, unlike numbers
      {"float wide space",
       "\xE3\x80\x80"
       "1.5",
       Float,
       "0",
       {}},
      {"string missing", std::nullopt, Str, "''", {CellError("")}},
      {"string empty", "", Str, "''", {}},
      {"string text", "塔楼 tower", Str, "'塔楼 tower'", {}},
      {"enum missing", std::nullopt, Enum, "Null", {CellError(""), EnumError("", "MissionType", "")}},
      {"enum empty", "", Enum, "Null", {}},
      {"enum lower case", "attack", Enum, "Attack", {}},
      {"enum number", "2", Enum, "Attack", {}},
      {"enum sparse number", "300", Enum, "Spend", {}},
      {"enum unknown name", "Defend", Enum, "Null", {EnumError("F", "MissionType", "Defend")}},
      {"enum unknown number", "7", Enum, "Null", {EnumError("F", "MissionType", "7")}},
      {"list missing", std::nullopt, IntList, "[]", {CellError("")}},
      {"list empty", "", IntList, "[]", {}},
      {"list parts", "1;2;3", IntList, "[1,2,3]", {}},
      {"list empty parts", "4;;5;", IntList, "[4,0,5,0]", {}},
      {"list bad part",
       "1;x;3",
       IntList,
       "[1,3]",
       {"ParseValue type:Int32, value:x, failed: " + kBadFormat, CellError("x")}},
      {"list texts trimmed", "a; b ;c", TextList, "['a','b','c']", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The extra field keeps the row from being empty, so the missing cases test an absent field in
    // an otherwise normal row.
    TableRow row{{"Other", "1"}};
    if (c.cell) row["F"] = *c.cell;
    Probe probe;
    probe.LoadByLine(row, 7);
    // Cleared between load and read, so the lines compared below come from the getter alone.
    log->Clear();
    EXPECT_EQ(c.read(probe), c.expected);
    std::vector<std::string> errors;
    for (const auto& l : log->Lines()) {
      EXPECT_EQ(l.level, eng::LogLevel::Error) << l.text;
      errors.push_back(l.text);
    }
    EXPECT_EQ(errors, c.errors);
    // The row is a local of this iteration while the load state is static, so the state is dropped
    // before the row goes away.
    RefBase::ClearData();
  }
}

TEST_F(RefBaseTest, GettersOutsideALoadReadAsMissingFields) {
  ExpectErrors({"表\"Probe\"：第"});
  Probe probe;
  // The line number belongs to the record and survives ClearData, which is why the message can
  // still name row 3 when there is no row to read from.
  probe.line = 3;
  RefBase::ClearData();
  EXPECT_EQ(probe.GetInt("Index"), 0);
  EXPECT_TRUE(log->Contains("表\"Probe\"：第3行第Index列数据填写错误: "));
}

// ParseValue is stricter than the getters: 99999999999 as an int logs an error and gives no value,
// where GetInt quietly returns 0. Blank text is still accepted and gives 0 for an int or the entry
// numbered 0 for an enumeration.
TEST_F(RefBaseTest, ParseValueAndSeparatedListsOfEveryCellType) {
  ExpectErrors({"ParseValue type:Int", "ParseValue type:Single, value", "ParseValue type:Boolean, value",
                "ParseValue type:RewardType, value:gold, failed", "原字符串：为空",
                "ParseValue type:RewardType, value:gem, failed", "字符串转换失败,原字符串为gem"});
  struct P {
    const char* name;
    std::function<std::string()> read;
    std::string expected;
    std::vector<std::string> errors;
  };
  // A type without a parser, here double, gives no value and no message. The static GetList logs
  // an empty text, unlike the getter of the same name. In "coin|gem|1" the middle part is dropped
  // with two messages, and 1 is accepted as the number of Diamond.
  const std::vector<P> cases = {
      {"text trimmed", [] { return Show(RefBase::ParseValue<std::string>("  hi ")); }, "'hi'", {}},
      {"float zero", [] { return Show(RefBase::ParseValue<float>("0")); }, "0", {}},
      {"float", [] { return Show(RefBase::ParseValue<float>(" -0.25 ")); }, "-0.25", {}},
      {"int empty", [] { return Show(RefBase::ParseValue<int32_t>("  ")); }, "0", {}},
      {"bool", [] { return Show(RefBase::ParseValue<bool>(" True ")); }, "true", {}},
      {"long", [] { return Show(RefBase::ParseValue<int64_t>("9000000000")); }, "9000000000", {}},
      {"enum", [] { return Show(RefBase::ParseValue<RewardType>("diamond")); }, "Diamond", {}},
      {"enum empty", [] { return Show(RefBase::ParseValue<RewardType>("")); }, "Coin", {}},
      {"other type", [] { return RefBase::ParseValue<double>("1.5") ? "value" : "none"; }, "none", {}},
      {"int overflow",
       [] { return Show(RefBase::ParseValue<int32_t>("99999999999")); },
       "none",
       {"ParseValue type:Int32, value:99999999999, failed: Value was either too large or too small for an Int32."}},
      {"float overflow",
       [] { return Show(RefBase::ParseValue<float>("1e39")); },
       "none",
       {"ParseValue type:Single, value:1e39, failed: Value was either too large or too small for a Single."}},
      {"float words",
       [] { return Show(RefBase::ParseValue<float>("abc")); },
       "none",
       {"ParseValue type:Single, value:abc, failed: " + kBadFormat}},
      {"bool digit",
       [] { return Show(RefBase::ParseValue<bool>("1")); },
       "none",
       {"ParseValue type:Boolean, value:1, failed: String '1' was not recognized as a valid Boolean."}},
      {"enum unknown",
       [] { return Show(RefBase::ParseValue<RewardType>("gold")); },
       "none",
       {"ParseValue type:RewardType, value:gold, failed: Requested value 'gold' was not found."}},
      {"split list", [] { return Show(RefBase::GetList<int32_t>("3,4, 5", ',')); }, "[3,4,5]", {}},
      {"split empty", [] { return Show(RefBase::GetList<int32_t>("", ',')); }, "[]", {"原字符串：为空"}},
      {"split bad part",
       [] { return Show(RefBase::GetList<RewardType>("coin|gem|1", '|')); },
       "[Coin,Diamond]",
       {"ParseValue type:RewardType, value:gem, failed: Requested value 'gem' was not found.",
        "字符串转换失败,原字符串为gem"}},
  };
  for (const P& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    // The read has to run before the log is collected, because the parse itself writes the
    // messages compared below.
    EXPECT_EQ(c.read(), c.expected);
    std::vector<std::string> errors;
    for (const auto& l : log->Lines()) errors.push_back(l.text);
    EXPECT_EQ(errors, c.errors);
  }
}

}  // namespace
