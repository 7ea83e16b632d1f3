#pragma once
// Three-level logging. Every line goes to each registered sink; the default sinks are stderr
// and, once a save folder is known, floorguard.log inside it (spdlog's rotating file sink, so it
// stays bounded). Tests add a LogCapture.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
 public:
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const LogSink* sink);
  // Turns the stderr sink on or off (on by default).
  static void SetStderr(bool on);
  // Lowest level the stderr sink prints (files and captures always get everything).
  static void SetStderrLevel(LogLevel level);
  // Appends every later line to this file; an empty path closes it. Returns false if it cannot be opened.
  // The file is rotated at kLogFileBytes: floorguard.log becomes floorguard.1.log (and so on, up to
  // kLogFileBackups older files; the oldest is dropped).
  static bool SetFile(const std::string& path);
  static constexpr size_t kLogFileBytes = 1024 * 1024;
  static constexpr size_t kLogFileBackups = 3;
};

// Collects lines for tests and for the scenario runner's `log` command.
class LogCapture : public LogSink, public std::enable_shared_from_this<LogCapture> {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  // Creates a capture and registers it; it stays registered until Detach or destruction of the last owner.
  static std::shared_ptr<LogCapture> Attach();
  ~LogCapture() override;
  void Detach();

  void Write(LogLevel level, std::string_view line) override;
  std::vector<Line> Lines() const;
  // Lines written since the previous call of TakeNew.
  std::vector<Line> TakeNew();
  bool Contains(std::string_view text) const;                    // some line equals text
  bool ContainsAt(LogLevel level, std::string_view text) const;  // ... at that level
  bool ContainsPart(std::string_view part) const;                // some line contains part
  int Count(std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  size_t taken_ = 0;
};

}  // namespace eng
