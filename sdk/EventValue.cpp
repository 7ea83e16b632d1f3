/*
 * Turns event values into text and keeps event parameters in a small list searched from front to
 * back.
 */
#include "sdk/EventValue.h"

#include "engine/text/NumText.h"

std::string EventValue::DefaultText() const {
  // Each Storage alternative has its own overload; a new one needs its own too, or an implicit
  // conversion might choose another.
  struct Visitor {
    std::string operator()(bool b) const { return eng::ToText(b); }
    std::string operator()(int64_t i) const { return eng::ToText(i); }
    std::string operator()(float f) const { return eng::ToText(f); }
    std::string operator()(double d) const { return eng::ToText(d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, v_);
}

EventParams::EventParams(std::initializer_list<Item> items) {
  // Going through Set merges repeated keys: a=1, b=2, a=3 becomes a=3, b=2.
  for (const auto& it : items) Set(it.first, it.second);
}

void EventParams::Set(std::string key, EventValue value) {
  for (auto& it : items_) {
    if (it.first == key) {
      it.second = std::move(value);
      return;
    }
  }
  items_.emplace_back(std::move(key), std::move(value));
}

const EventValue* EventParams::Find(std::string_view key) const {
  for (const auto& it : items_)
    if (it.first == key) return &it.second;
  return nullptr;
}
