/*
 * Looks up texts by id in one JSON table per language, each loaded the first time it is needed.
 * Get tries the current language, then English, then gives the id itself. Set installs Localize as
 * the engine's text source and relabels the scene's texts. All of it shares the single State
 * behind S, whose edition counter tells holders of finished texts to remake them.
 */
#include "base/Lang.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// loaded and tables are indexed by the Language value, so a new language needs larger arrays.
// reported also owns the id strings that Get returns for unknown ids.
struct State {
  Language current = Language::English;
  bool loaded[2] = {false, false};
  Table tables[2];
  std::set<std::string, std::less<>> reported;
  unsigned edition = 0;
};

State& S() {
  static State s;
  return s;
}

const Table& TableOf(Language language) {
  State& s = S();
  int i = static_cast<int>(language);
  if (!s.loaded[i]) {
    // Set before reading, so a missing or broken file is reported once and not opened again at
    // each lookup; its table stays empty until ReloadTables.
    s.loaded[i] = true;
    std::string path = std::string("lang/") + Lang::Code(language);
    auto file = eng::Resources::FindFileWith(path, {".json"});
    if (!file) {
      eng::Log::Error("Lang: no string table " + path + ".json");
      return s.tables[i];
    }
    std::ifstream in(*file);
    // With exceptions off, malformed JSON gives a discarded value, which the object check below
    // catches.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
      eng::Log::Error("Lang: the string table " + *file + " is not a JSON object of texts");
      return s.tables[i];
    }
    for (auto& [id, text] : j.items()) {
      if (text.is_string())
        s.tables[i][id] = text.get<std::string>();
      else
        eng::Log::Warning("Lang: " + *file + ": the entry " + id + " is not a text");
    }
  }
  return s.tables[i];
}

const std::string* Localize(std::string_view id) { return &Lang::Get(id); }

}  // namespace

Language Lang::Current() { return S().current; }

unsigned Lang::Edition() { return S().edition; }

void Lang::Set(Language language) {
  // The language changes before the relabelling, because Localize reads it through Get.
  S().current = language;
  ++S().edition;
  eng::Text::SetLocalizer(&Localize);
  if (eng::Scene* scene = eng::Scene::Current())
    for (eng::Text* t : scene->FindComponents<eng::Text>(true)) t->Relabel();
}

const std::string& Lang::Get(std::string_view id) {
  State& s = S();
  const Table& table = TableOf(s.current);
  if (auto it = table.find(id); it != table.end()) return it->second;
  const Table& english = TableOf(Language::English);
  auto it = english.find(id);
  // emplace gives the stored id whether it is new or already there. Returning that string keeps
  // the reference valid after the caller's id is gone, until ReloadTables clears the set.
  auto [at, fresh] = s.reported.emplace(id);
  if (fresh)
    eng::Log::Warning("Lang: no " + std::string(Code(s.current)) + " text for " + std::string(id) +
                      (it != english.end() ? "; showing the English one" : ""));
  return it != english.end() ? it->second : *at;
}

const std::string& Lang::Pick(const std::string& english, const std::string& chinese) {
  return S().current == Language::Chinese && !chinese.empty() ? chinese : english;
}

// Checks that language's table alone, without the English fallback of Get.
bool Lang::Has(Language language, std::string_view id) { return TableOf(language).count(id) > 0; }

const char* Lang::Code(Language language) { return language == Language::Chinese ? "zh" : "en"; }

// On false, out keeps its former value.
bool Lang::Parse(std::string_view code, Language& out) {
  if (code == "en") out = Language::English;
  else if (code == "zh") out = Language::Chinese;
  else return false;
  return true;
}

Language Lang::FromLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // Only the first two letters count: "zh_CN.UTF-8" is Chinese, and LC_ALL=C gives English even
    // when LANG is Chinese.
    if (v && *v) return std::string_view(v).substr(0, 2) == "zh" ? Language::Chinese : Language::English;
  }
  return Language::English;
}

// References handed out by Get end here, since the strings they point to are destroyed.
void Lang::ReloadTables() {
  State& s = S();
  s.loaded[0] = s.loaded[1] = false;
  s.tables[0].clear();
  s.tables[1].clear();
  s.reported.clear();
  ++s.edition;
}
