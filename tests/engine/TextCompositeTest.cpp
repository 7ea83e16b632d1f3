/*
 * Checks composite formatting, in which numbered items in braces are replaced by arguments,
 * against good patterns, malformed ones and random bytes. The fixture captures the log around each
 * test, so the tests can judge the warnings as well as the returned text: good patterns must log
 * nothing, and a malformed one exactly one warning. The random test ignores the log and also
 * drives the number formatter and the parsers with the same bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/text/NumText.h"
#include "engine/text/TextParse.h"

namespace {

enum class Cdt { None = 0, Lock = 1 };
constexpr eng::EnumName<Cdt> kCdtNames[] = {{Cdt::None, "None"}, {Cdt::Lock, "Lock"}};
// The argument is unnamed because only its type matters: it selects this table for Cdt.
constexpr std::span<const eng::EnumName<Cdt>> EnumNames(Cdt) { return kCdtNames; }

class TextComposite : public ::testing::Test {
 protected:
  // The stderr switch is set on the class, not on an object, so it outlasts the test; TearDown has
  // to turn it back on for the tests that follow.
  void SetUp() override {
    log = eng::LogCapture::Attach();
    eng::Log::SetStderr(false);
  }
  void TearDown() override {
    eng::Log::SetStderr(true);
    log->Detach();
  }
  std::shared_ptr<eng::LogCapture> log;
};

TEST_F(TextComposite, ItemsTakeDefaultTextOrTheirFormat) {
  EXPECT_EQ(eng::Format("level:WorldNumber_{0:0000}:NowLevel_{1}", 1, 0), "level:WorldNumber_0001:NowLevel_0");
  EXPECT_EQ(eng::Format("{0}:{1}:{2}", "Spin", std::string("Money"), 2.5), "Spin:Money:2.5");
  EXPECT_EQ(eng::Format("{1}{0}{1}", 'a', std::string_view("b")), "bab");
  EXPECT_EQ(eng::Format("{0} {1} {2}", true, 0.15000001f, 1e15), "True 0.15 1E+15");
  EXPECT_EQ(eng::Format("Profit + {0}", eng::FormatArg(1.f)), "Profit + 1");
  EXPECT_EQ(eng::Format("Profit + {0:0%}", 3.f), "Profit + 300%");
  EXPECT_EQ(eng::Format("{0:N0} / {1:F2} / {2:D4} / {3:P0}", 1234567, 0.285, 42, 0.15),
            "1,234,567 / 0.29 / 0042 / 15%");
  EXPECT_EQ(eng::Format("{0:0.0}", int64_t{5}), "5.0");
  EXPECT_EQ(eng::Format("{0:0000} {1:0.00}", "text", true), "text True");  // formats do not apply to texts
  // The value 9 has no entry in kCdtNames, so its number is printed instead of a name.
  EXPECT_EQ(eng::Format("{0} {1}", Cdt::Lock, static_cast<Cdt>(9)), "Lock 9");
  EXPECT_EQ(eng::Format("no items"), "no items");
  EXPECT_EQ(eng::Format("{0}", static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(eng::Format("{0}", "表\"{0}\"：第"), "表\"{0}\"：第");  // argument text is never re-read
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(TextComposite, EscapesAndAlignment) {
  EXPECT_EQ(eng::Format("{{{0}}}", 7), "{7}");
  EXPECT_EQ(eng::Format("{{0}}"), "{0}");
  EXPECT_EQ(eng::Format("[{0,5}]", 42), "[   42]");
  EXPECT_EQ(eng::Format("[{0,-5}]", 42), "[42   ]");
  // The format runs before the padding: 2.25 becomes 2.3, and three spaces fill the width of 6.
  EXPECT_EQ(eng::Format("[{0,6:0.0}]", 2.25), "[   2.3]");
  EXPECT_EQ(eng::Format("[{0,3}]", "钻石"), "[ 钻石]");  // width counts characters, not bytes
  EXPECT_EQ(eng::Format("[{0,2}]", "long"), "[long]");
  EXPECT_EQ(eng::Format("{0 , 4 :00}", 7), "  07");
  EXPECT_EQ(eng::Format("{0:#}}}", 5), "5}");  // "}}" inside a format is a literal brace
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(TextComposite, MalformedItemsStayAsWrittenWithOneWarning) {
  struct Case {
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {"a {1} b", "a {1} b"},    // no such argument: the whole item stays
      {"a } b {0}", "a } b x"},  // a lone closing brace stays
      {"{0", "{0"},              // unclosed
      {"{a {0}", "{a x"},        // not an index: the brace stays, the rest reads on
      {"{0,x}", "{0,x}"},        // bad alignment
      {"{-1}", "{-1}"},
      {"{1000000}", "{1000000}"},  // beyond the largest index
      {"{0:abc", "{0:abc"},        // format never closed
      {"{0:a{b}", "{0:a{b}"},      // lone brace inside a format
      {"end {", "end {"},
  };
  for (const auto& c : cases) {
    // Clearing here makes the count below belong to this pattern alone.
    log->Clear();
    EXPECT_EQ(eng::Format(c.pattern, "x"), c.text) << c.pattern;
    const auto lines = log->Lines();
    // This has to be an ASSERT, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << c.pattern;
    EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find(c.pattern), std::string::npos) << lines[0].text;
  }
}

// Arbitrary bytes as patterns and number formats: every call returns, and a pattern without
// braces comes back unchanged.
TEST_F(TextComposite, ArbitraryInputNeverBreaksFormatting) {
  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 rng(12345);
  // The last three bytes form one UTF-8 character but are drawn singly, so broken sequences occur
  // too.
  const std::string alphabet = "{}0123456789,:-;.#%Ee+'\"\\ xN FDPGRX\xE2\x80\xB0";
  const double values[] = {0.0, -0.0, 1.5, -2.5e-7, 1e300, -1e-300, 123456789.987654321};
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    const int len = static_cast<int>(rng() % 24);
    for (int k = 0; k < len; ++k)
      s += (rng() % 8 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    const std::string composite = eng::Format(s, values[round % 7], round, "t");
    if (s.find_first_of("{}") == std::string::npos) {
      EXPECT_EQ(composite, s);
    }
    const std::string number = eng::FormatNumber(values[round % 7], s);
    const std::string integer = eng::FormatNumber(static_cast<int64_t>(round) - 10000, s);
    // Grouped, 1e300 takes 301 digits and 100 commas, well under the limit; a long digit run after
    // a format letter must not push the text past it.
    EXPECT_LT(number.size(), 2000u);
    EXPECT_LT(integer.size(), 2000u);
    double d = 0;
    int32_t i = 0;
    // The results are ignored, as the parsers only have to return.
    eng::TryParseDouble(s, d);
    eng::TryParseInt(s, i);
  }
}

}  // namespace
