/*
 * Sends a log line to stderr if its level allows, to a rotating file if one is set, and to the
 * registered sinks. The settings and the sink list live in one process-wide state behind a mutex;
 * stderr and the file are written while it is held, the sinks are called after it is released. A
 * capture is one such sink: it keeps its lines in memory under a mutex of its own, with a mark
 * dividing those already taken from the new ones.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace eng {
namespace {

// The file sink is spdlog's single-threaded kind, so this mutex is also what keeps two threads
// from writing the file at once.
struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  bool toStderr = true;
  LogLevel stderrLevel = LogLevel::Info;
  // The log file: rotated at kLogFileBytes, keeping kLogFileBackups older files
  // (floorguard.1.log ...), so that it cannot grow without bound. Lines arrive formatted.
  std::shared_ptr<spdlog::sinks::rotating_file_sink_st> file;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging may happen during exit
  return *state;
}

std::string WallStamp() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  // Stamps are in UTC. gmtime_r fills the local struct, whereas gmtime would share one buffer
  // between threads.
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.toStderr && level >= s.stderrLevel) {
      // A string_view need not end in a zero, so its length goes along as the precision.
      std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
      const std::string text = WallStamp() + " [" + LogLevelName(level) + "] " + std::string(line);
      // The level is already in the text, and SetFile's pattern prints nothing but the text, so
      // the fixed info level here never shows.
      spdlog::details::log_msg msg(spdlog::source_loc{}, "", spdlog::level::info, text);
      try {
        s.file->log(msg);
        s.file->flush();
      } catch (const std::exception&) {
        // A full disk must not stop the game; the line still reaches the other sinks.
      }
    }
    // Calling the sinks from a copy, outside the lock, lets a sink log or add and remove sinks
    // without deadlocking on the mutex. The copied pointers keep each sink alive meanwhile, so one
    // removed by another thread at this moment may still get this line.
    sinks = s.sinks;
  }
  for (auto& sink : sinks) sink->Write(level, line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const LogSink* sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // This can drop the last reference and destroy the sink with the mutex held, so a sink's
  // destructor must not call Log.
  s.sinks.erase(std::remove_if(s.sinks.begin(), s.sinks.end(), [&](auto& p) { return p.get() == sink; }),
                s.sinks.end());
}

void Log::SetStderr(bool on) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.toStderr = on;
}

void Log::SetStderrLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.stderrLevel = level;
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The old file is closed before the new one opens, so the same path can be given again; if
  // opening fails, file logging stays off.
  s.file.reset();
  if (path.empty()) return true;
  try {
    s.file = std::make_shared<spdlog::sinks::rotating_file_sink_st>(path, kLogFileBytes, kLogFileBackups);
    s.file->set_pattern("%v");
  } catch (const std::exception&) {
    s.file.reset();
  }
  return s.file != nullptr;
}

std::shared_ptr<LogCapture> LogCapture::Attach() {
  auto capture = std::shared_ptr<LogCapture>(new LogCapture());
  // The sink list becomes a co-owner, so the capture goes on collecting until Detach even if the
  // caller drops its pointer.
  Log::AddSink(capture);
  return capture;
}

LogCapture::~LogCapture() = default;

void LogCapture::Detach() { Log::RemoveSink(this); }

void LogCapture::Write(LogLevel level, std::string_view line) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back({level, std::string(line)});
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::vector<LogCapture::Line> LogCapture::TakeNew() {
  std::lock_guard<std::mutex> lock(mutex_);
  // With five lines and taken_ at 3, this returns the last two and moves the mark to 5. The lines
  // stay stored, so searches and counts still see them.
  std::vector<Line> out(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
  taken_ = lines_.size();
  return out;
}

// Takes no lock here: Count locks the same mutex, which is not recursive.
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsAt(LogLevel level, std::string_view text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level && l.text == text; });
}

bool LogCapture::ContainsPart(std::string_view part) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.text.find(part) != std::string::npos; });
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
  // The mark must fall with the lines; left at 5 over an empty list, TakeNew would start past the
  // end.
  taken_ = 0;
}

}  // namespace eng
