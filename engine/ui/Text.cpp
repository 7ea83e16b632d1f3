/*
 * Loads a label's settings from prefab fields and swaps in localised text through one localizer
 * function shared by all labels. Relabel does the swap, and needs both a textId and a localizer to
 * have any effect.
 */
#include "engine/ui/Text.h"

#include "engine/core/Fields.h"
#include "engine/ui/UiUtil.h"

namespace eng {

namespace {
Text::Localizer g_localizer = nullptr;
}

// Labels that already exist keep their text until Relabel is called on them.
void Text::SetLocalizer(Localizer localizer) { g_localizer = localizer; }

void Text::Relabel() {
  if (textId.empty() || !g_localizer) return;
  // A null result means there is no text for the id, so the label keeps what it had.
  if (const std::string* t = g_localizer(textId)) text_ = *t;
}

void Text::LoadFields(const Fields& f) {
  LoadGraphicFields(f);
  if (f.Has("text")) text_ = f.GetString("text", "");
  textId = f.GetString("textId", textId);
  fontSize = static_cast<int>(f.GetInt("fontSize", fontSize));
  alignment = static_cast<TextAnchor>(ReadEnumField(f, "alignment", kTextAnchorNames, static_cast<int>(alignment)));
  bold = f.GetBool("bold", bold);
  lineSpacing = f.GetFloat("lineSpacing", lineSpacing);
  horizontalOverflow = static_cast<HorizontalWrapMode>(
      ReadEnumField(f, "horizontalOverflow", {"Wrap", "Overflow"}, static_cast<int>(horizontalOverflow)));
  verticalOverflow = static_cast<VerticalWrapMode>(
      ReadEnumField(f, "verticalOverflow", {"Truncate", "Overflow"}, static_cast<int>(verticalOverflow)));
  bestFit = f.GetBool("bestFit", bestFit);
  minSize = static_cast<int>(f.GetInt("minSize", minSize));
  maxSize = static_cast<int>(f.GetInt("maxSize", maxSize));
  outlineColor = ReadColorField(f, "outlineColor", outlineColor);
  outlineWidth = f.GetFloat("outlineWidth", outlineWidth);
}

}  // namespace eng
