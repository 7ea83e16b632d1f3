/*
 * Reads a window's settings from its template fields and turns enumeration text into values.
 * LoadFields brings each enumeration field into text form, and the two parse functions pass it to
 * one shared matcher with their own name tables.
 */
#include "ui/WindowInfo.h"

#include <cctype>
#include <string>

#include "engine/core/Fields.h"
#include "engine/text/TextParse.h"

namespace {
// Tries a number first, then the names without regard to case, and returns def when nothing
// matches. For window types, "2" and "tips" both give Tips.
template <class E>
E ParseEnum(std::string_view text, E def, std::initializer_list<std::pair<const char*, E>> names) {
  int32_t n = 0;
  if (eng::TryParseInt(text, n)) return static_cast<E>(n);
  for (auto& [name, value] : names) {
    std::string_view nm(name);
    // Equal lengths are required before comparing, which also keeps the index inside both strings.
    if (nm.size() != text.size()) continue;
    bool same = true;
    for (size_t i = 0; i < nm.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(nm[i])) == std::tolower(static_cast<unsigned char>(text[i]));
    if (same) return value;
  }
  return def;
}
}  // namespace

WindowType ParseWindowType(std::string_view text, WindowType def) {
  return ParseEnum(text, def,
                   {{"Normal", WindowType::Normal},
                    {"Modal", WindowType::Modal},
                    {"Tips", WindowType::Tips},
                    {"System", WindowType::System}});
}

OpenAnimType ParseOpenAnimType(std::string_view text, OpenAnimType def) {
  return ParseEnum(text, def,
                   {{"None", OpenAnimType::None},
                    {"Position", OpenAnimType::Position},
                    {"Scale", OpenAnimType::Scale},
                    {"Alpha", OpenAnimType::Alpha},
                    {"ScaleAndAlpha", OpenAnimType::ScaleAndAlpha},
                    {"Custom", OpenAnimType::Custom}});
}

void WindowInfo::LoadFields(const eng::Fields& f) {
  // Enumerations may be written as member names or as numbers.
  auto text = [&](const char* name) {
    // An empty string falls back to the integer reading, turned into text so that one parser
    // handles both forms.
    std::string t = f.GetString(name, "");
    return t.empty() ? std::to_string(f.GetInt(name, 0)) : t;
  };
  // Without the Has check a missing field would read as "0" and overwrite the current value with
  // the first member.
  if (f.Has("windowType")) windowType = ParseWindowType(text("windowType"), windowType);
  if (f.Has("openAnimType")) openAnimType = ParseOpenAnimType(text("openAnimType"), openAnimType);
  if (f.Has("closeAnimType")) closeAnimType = ParseOpenAnimType(text("closeAnimType"), closeAnimType);
  // The remaining fields pass their current value as the default, so an absent one changes
  // nothing.
  animTime = f.GetFloat("animTime", animTime);
  closeOnEmpty = f.GetBool("closeOnEmpty", closeOnEmpty);
  mask = f.GetBool("mask", mask);
  defaultPos = f.GetVec3("defaultPos", defaultPos);
  openPos = f.GetVec3("openPos", openPos);
  group = static_cast<int>(f.GetInt("group", group));
}
