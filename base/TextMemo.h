#pragma once
// A label's text kept with what it was made from, remade only when that changes. The key holds
// every input the text depends on (the numbers shown, Lang::Edition() for a translated text);
// the panels that refresh on every change of the balance rebuild a text only when the number it
// shows would change.
#include <string>
#include <utility>

template <class Key>
class TextMemo {
 public:
  // The text for key: the kept one when key equals the last key, else make()'s, kept.
  template <class Make>
  const std::string& Get(const Key& key, Make&& make) {
    if (!valid_ || !(key == key_)) {
      text_ = std::forward<Make>(make)();
      key_ = key;
      valid_ = true;
    }
    return text_;
  }
  // Forgets the kept text: the next Get makes it again.
  void Reset() { valid_ = false; }

 private:
  Key key_{};
  bool valid_ = false;
  std::string text_;
};
