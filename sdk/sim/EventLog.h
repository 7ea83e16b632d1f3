#pragma once
// The local event log of the desktop analytics and social sinks: one JSON object per line in
// events.jsonl in the save folder,
//   {"time":"2026-12-23T00:01:00.000Z","service":"analytics","kind":"design","name":"minutes:1","fields":{}}
// and an in-memory queue of the events not yet read (by tests and the scenario runner).
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

struct EventRecord {
  int64_t timeMs = 0;   // UTC, from the game's clock
  std::string service;  // "analytics" or "social"
  std::string kind;     // analytics: init, design, progression, ad, impression; social: init, activation, app_event
  std::string name;
  std::string fieldsJson = "{}";  // a compact JSON object, keys in the order they were given

  // "service kind name", then " " + fieldsJson when there are fields.
  std::string Line() const;
  // The events.jsonl line (without the newline).
  std::string JsonLine() const;
};

// "2026-12-23T00:01:00.000Z".
std::string Iso8601Utc(int64_t timeMs);

class EventLog {
 public:
  EventLog();
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Later events are appended to dir/events.jsonl; an empty dir keeps them in memory only.
  void SetDir(const std::string& dir);
  const std::string& FilePath() const { return path_; }

  void Append(std::string service, std::string kind, std::string name, std::string fieldsJson = "{}");

  // Events appended since the previous call.
  std::vector<EventRecord> TakeNew();
  size_t UnreadCount() const { return unread_.size(); }
  // Unread events dropped because nobody read them (the queue keeps the newest kMaxUnread).
  size_t DroppedCount() const { return dropped_; }

  static constexpr size_t kMaxUnread = 20000;

 private:
  std::string path_;
  std::unique_ptr<std::ofstream> file_;
  bool fileFailed_ = false;
  std::deque<EventRecord> unread_;
  size_t dropped_ = 0;
};

class EventParams;
// The parameters as a compact JSON object, in their order: booleans, numbers and texts as such
// (a non-finite number as its text).
std::string EventFieldsJson(const EventParams& params);
