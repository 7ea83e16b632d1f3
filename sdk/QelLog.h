#pragma once
// The bundle's logging front: every line of the ads-and-analytics bundle goes through here, with
// the prefix " SDKBundle/<tag>: " and its own three levels.
#include <optional>
#include <string>
#include <string_view>

enum class QelLogLevel { ERROR = 0, WARNING = 1, DEBUG = 2 };

// "ERROR" / "WARNING" / "DEBUG" in any letter case, or the number; nullopt otherwise.
std::optional<QelLogLevel> ParseQelLogLevel(std::string_view text);

class QelLog {
 public:
  static constexpr const char* TAG = "SDKBundle";

  static void Initialize(QelLogLevel level);
  static QelLogLevel Level() { return _logLevel; }

  static void Log(std::string_view tag, std::string_view message);   // DEBUG
  static void LogW(std::string_view tag, std::string_view message);  // WARNING and up
  static void LogE(std::string_view tag, std::string_view message);  // always, while enabled
  static std::string Format(std::string_view tag, std::string_view message);

  // Our engine's log is shared with the rest of the game, so the switch only silences the
  // bundle's own lines.
  static void EnableLogs() { _enabled = true; }
  static void DisableLogs() { _enabled = false; }
  static bool IsLogsEnabled() { return _enabled; }

 private:
  // The start component's authored default, so that nothing is lost before it initialises us.
  static inline QelLogLevel _logLevel = QelLogLevel::DEBUG;
  static inline bool _enabled = true;
};
