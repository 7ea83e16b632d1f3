// The log file: the three levels in the line format the game has always written, and a size bound
// kept by rotation.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "support/Fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// "YYYY-MM-DD HH:MM:SS " in front of the level.
bool HasStamp(const std::string& l) {
  const std::string shape = "dddd-dd-dd dd:dd:dd ";
  if (l.size() <= shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(l[i])) : l[i] != shape[i]) return false;
  return true;
}

class LogFileTest : public fgtest::WorldTest {};

TEST_F(LogFileTest, LinesKeepTheirFormatAndTheFileStaysBounded) {
  ExpectErrors({"something failed"});
  const std::string dir = TempDir();
  const std::string path = dir + "/floorguard.log";
  ASSERT_TRUE(eng::Log::SetFile(path));
  eng::Log::Info("Launch Awake Begin......");
  eng::Log::Warning("a warning 警告");
  eng::Log::Error("something failed");
  const std::string text = ReadAll(path);
  std::istringstream lines(text);
  std::vector<std::string> got;
  for (std::string l; std::getline(lines, l);) {
    EXPECT_TRUE(HasStamp(l)) << l;
    got.push_back(l.substr(20));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"[info] Launch Awake Begin......", "[warning] a warning 警告",
                                           "[error] something failed"}));
  EXPECT_TRUE(log->Contains("a warning 警告"));  // the capture still sees every line

  // Far more than the bound: the file rotates and the oldest files go.
  const std::string filler(200, 'x');
  for (size_t written = 0; written < 6 * eng::Log::kLogFileBytes; written += filler.size() + 30) eng::Log::Info(filler);
  eng::Log::Info("the last line");
  size_t total = 0, files = 0;
  for (auto& f : fs::directory_iterator(dir)) {
    ++files;
    total += fs::file_size(f.path());
    EXPECT_LE(fs::file_size(f.path()), eng::Log::kLogFileBytes);
  }
  EXPECT_EQ(files, 1 + eng::Log::kLogFileBackups);
  EXPECT_LE(total, (1 + eng::Log::kLogFileBackups) * eng::Log::kLogFileBytes);
  EXPECT_TRUE(fs::exists(dir + "/floorguard.1.log"));
  EXPECT_NE(ReadAll(path).find("[info] the last line"), std::string::npos);
  ASSERT_TRUE(eng::Log::SetFile(""));
  EXPECT_FALSE(eng::Log::SetFile(path + "/below-a-file.log"));  // a folder that cannot be made
}

}  // namespace
