#pragma once
// Values carried by analytics and social events: one scalar (bool, integer, float, double or text)
// per value, an insertion-ordered parameter map, and a value list. Every value has its "default
// text", the way event names are composed from it ("minutes:5", "x:a:1").
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class EventValue {
 public:
  using Storage = std::variant<bool, int64_t, float, double, std::string>;

  EventValue() : v_(std::string()) {}
  EventValue(bool b) : v_(b) {}
  template <std::integral I>
  requires(!std::same_as<I, bool>) EventValue(I i) : v_(static_cast<int64_t>(i)) {}
  EventValue(float f) : v_(f) {}
  EventValue(double d) : v_(d) {}
  EventValue(const char* s) : v_(std::string(s ? s : "")) {}
  EventValue(std::string s) : v_(std::move(s)) {}
  EventValue(std::string_view s) : v_(std::string(s)) {}

  const Storage& storage() const { return v_; }
  // Integers in plain decimal, True/False, doubles with 15 and floats with 7 significant digits.
  std::string DefaultText() const;

  bool operator==(const EventValue& o) const { return v_ == o.v_; }

 private:
  Storage v_;
};

// Parameters of one event, kept in the order they were added. Setting a key again replaces its
// value in place.
class EventParams {
 public:
  using Item = std::pair<std::string, EventValue>;
  EventParams() = default;
  EventParams(std::initializer_list<Item> items);

  void Set(std::string key, EventValue value);
  const EventValue* Find(std::string_view key) const;
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  std::vector<Item>::const_iterator begin() const { return items_.begin(); }
  std::vector<Item>::const_iterator end() const { return items_.end(); }
  bool operator==(const EventParams& o) const { return items_ == o.items_; }

 private:
  std::vector<Item> items_;
};

using EventValues = std::vector<EventValue>;
