#pragma once
// One language at a time. Every text a player reads comes from the string table of the current
// language (assets/lang/en.json, assets/lang/zh.json: id -> text), or, for reference table rows,
// from the row's column of that language. Chinese texts are the game's original wording.
#include <string>
#include <string_view>

#include "engine/text/NumText.h"

enum class Language { English = 0, Chinese = 1 };

class Lang {
 public:
  static Language Current();
  // Switches the language (tables load on first use) and re-labels every prefab text in the scene.
  static void Set(Language language);
  // Changes whenever the texts Get gives may have changed (a switch of language, a reload of the
  // tables): a label that keeps a text made from them remakes it when this differs.
  static unsigned Edition();

  // The text of id in the current language. An id missing there falls back to English, then to
  // the id itself, with a warning once per id.
  static const std::string& Get(std::string_view id);
  // The text of id with {0}, {1} ... filled from the arguments' default texts.
  template <class... Args>
  static std::string Format(std::string_view id, const Args&... args);
  // Of a table row's two texts, the current language's (English when the Chinese is empty).
  static const std::string& Pick(const std::string& english, const std::string& chinese);
  static bool Has(Language language, std::string_view id);

  // "en" / "zh" and back; false for anything else.
  static const char* Code(Language language);
  static bool Parse(std::string_view code, Language& out);
  // LC_ALL, LC_MESSAGES, LANG: the first one set decides; "zh..." is Chinese, anything else English.
  static Language FromLocale();
  // Test aid: forgets the loaded tables (a test may change the assets folder).
  static void ReloadTables();
};

template <class... Args>
std::string Lang::Format(std::string_view id, const Args&... args) {
  return eng::Format(Get(id), args...);
}
