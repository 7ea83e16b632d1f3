/*
 * Records each event in two places: a file with one JSON object per line, when a directory is set,
 * and a bounded queue in memory. Append stamps the record, writes and flushes it, then queues it,
 * so a file error doesn't cost the queue an event. The fields are turned into JSON text
 * beforehand, and both line formats reuse that text as it is.
 */
#include "sdk/sim/EventLog.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/time/Clock.h"
#include "sdk/EventValue.h"
#include "sdk/QelLog.h"

namespace {
constexpr const char* kTag = "EventLog";
}

std::string Iso8601Utc(int64_t timeMs) {
  // Rounds down instead of toward zero, so that ms stays within 0 to 999 before 1970 too: -1 gives
  // secs -1 and ms 999.
  int64_t secs = timeMs >= 0 ? timeMs / 1000 : (timeMs - 999) / 1000;
  int ms = static_cast<int>(timeMs - secs * 1000);
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

std::string EventRecord::Line() const {
  std::string s = service + " " + kind + " " + name;
  if (!fieldsJson.empty() && fieldsJson != "{}") s += " " + fieldsJson;
  return s;
}

std::string EventRecord::JsonLine() const {
  using json = nlohmann::json;
  std::string s = "{\"time\":\"" + Iso8601Utc(timeMs) + "\"";
  // Invalid UTF-8 is replaced here, because the default error handler would throw.
  s += ",\"service\":" + json(service).dump(-1, ' ', false, json::error_handler_t::replace);
  s += ",\"kind\":" + json(kind).dump(-1, ' ', false, json::error_handler_t::replace);
  s += ",\"name\":" + json(name).dump(-1, ' ', false, json::error_handler_t::replace);
  // The fields are pasted in unparsed, so fieldsJson must already be a valid JSON object.
  s += ",\"fields\":" + (fieldsJson.empty() ? std::string("{}") : fieldsJson) + "}";
  return s;
}

EventLog::EventLog() = default;
EventLog::~EventLog() = default;

void EventLog::SetDir(const std::string& dir) {
  // Clearing the old file and the failure flag first gives a new directory a fresh start after an
  // earlier error.
  file_.reset();
  fileFailed_ = false;
  path_.clear();
  if (dir.empty()) return;
  path_ = (std::filesystem::path(dir) / "events.jsonl").string();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  auto f = std::make_unique<std::ofstream>(path_, std::ios::app | std::ios::binary);
  if (!f->is_open()) {
    fileFailed_ = true;
    QelLog::LogE(kTag, "Can't open the event log " + path_ + "; events are kept in memory only");
    return;
  }
  file_ = std::move(f);
}

void EventLog::Append(std::string service, std::string kind, std::string name, std::string fieldsJson) {
  EventRecord r;
  r.timeMs = eng::Clock::NowMilliseconds();
  r.service = std::move(service);
  r.kind = std::move(kind);
  r.name = std::move(name);
  r.fieldsJson = fieldsJson.empty() ? "{}" : std::move(fieldsJson);
  if (file_) {
    *file_ << r.JsonLine() << '\n';
    // Flushing after each event brings write errors to light for the check below, instead of
    // leaving them in the buffer.
    file_->flush();
    if (!*file_ && !fileFailed_) {
      fileFailed_ = true;
      QelLog::LogE(kTag, "Writing the event log " + path_ + " failed; events are kept in memory only");
      file_.reset();
    }
  }
  unread_.push_back(std::move(r));
  // One event goes in and at most one comes out, so the queue stays within its limit: unread event
  // 20001 pushes out the oldest.
  if (unread_.size() > kMaxUnread) {
    unread_.pop_front();
    ++dropped_;
  }
}

std::vector<EventRecord> EventLog::TakeNew() {
  std::vector<EventRecord> out(std::make_move_iterator(unread_.begin()), std::make_move_iterator(unread_.end()));
  unread_.clear();
  return out;
}

std::string EventFieldsJson(const EventParams& params) {
  using ojson = nlohmann::ordered_json;
  ojson o = ojson::object();
  for (const auto& [key, value] : params) {
    struct Visitor {
      const EventValue& v;
      ojson operator()(bool b) const { return b; }
      ojson operator()(int64_t i) const { return i; }
      ojson operator()(float f) const {
        // Through its 7-digit text, so that 0.15f reads 0.15 and not 0.15000000596...
        if (!std::isfinite(f)) return v.DefaultText();
        return std::strtod(v.DefaultText().c_str(), nullptr);
      }
      ojson operator()(double d) const {
        // JSON has no NaN or infinity and dump would write null, so the text is stored instead.
        if (!std::isfinite(d)) return v.DefaultText();
        return d;
      }
      ojson operator()(const std::string& s) const { return s; }
    };
    o[key] = std::visit(Visitor{value}, value.storage());
  }
  return o.dump(-1, ' ', false, ojson::error_handler_t::replace);
}
