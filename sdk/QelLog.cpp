/*
 * Filters the bundle's log lines by switch and level, then passes them with their prefix to the
 * engine's log.
 */
#include "sdk/QelLog.h"

#include <cctype>

#include "engine/log/Log.h"

// Drops all whitespace, even inside the word, and ignores case, so " Debug " and "2" both give
// DEBUG.
std::optional<QelLogLevel> ParseQelLogLevel(std::string_view text) {
  std::string t;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (t == "ERROR" || t == "0") return QelLogLevel::ERROR;
  if (t == "WARNING" || t == "1") return QelLogLevel::WARNING;
  if (t == "DEBUG" || t == "2") return QelLogLevel::DEBUG;
  return std::nullopt;
}

void QelLog::Initialize(QelLogLevel level) {
  _logLevel = level;
  // Also undoes an earlier DisableLogs.
  EnableLogs();
}

std::string QelLog::Format(std::string_view tag, std::string_view message) {
  std::string s = " SDKBundle/";
  s += tag;
  s += ": ";
  s += message;
  return s;
}

void QelLog::Log(std::string_view tag, std::string_view message) {
  // Higher levels let more through: at WARNING (1) this line is dropped, since 1 < 2, while LogW
  // and LogE still write.
  if (_enabled && _logLevel >= QelLogLevel::DEBUG) eng::Log::Info(Format(tag, message));
}

void QelLog::LogW(std::string_view tag, std::string_view message) {
  if (_enabled && _logLevel >= QelLogLevel::WARNING) eng::Log::Warning(Format(tag, message));
}

void QelLog::LogE(std::string_view tag, std::string_view message) {
  if (_enabled && _logLevel >= QelLogLevel::ERROR) eng::Log::Error(Format(tag, message));
}
