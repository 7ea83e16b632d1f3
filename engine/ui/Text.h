#pragma once
// A UTF-8 label (Chinese and Latin mixed) in a UI rectangle, drawn with the game's CJK font.
// Lines wrap at spaces and between CJK characters unless horizontalOverflow is Overflow;
// bestFit shrinks the size (down to minSize) until the text fits its rectangle instead of
// overflowing it. An outline draws a coloured rim around the glyphs.
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace eng {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public ComponentT<Text, Graphic> {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string s) { text_ = std::move(s); }

  int fontSize = 22;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  float lineSpacing = 1.f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Truncate drops the lines that do not fit the height (the first line always shows).
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 0;  // 0: fontSize
  Color outlineColor = Color::Black();
  float outlineWidth = 0.f;  // UI units; 0 = no outline

  // The string-table id of a label written in the prefab (field "textId"): the localizer gives its
  // text when the label is made and whenever Relabel is called (a change of language).
  std::string textId;
  using Localizer = const std::string* (*)(std::string_view id);
  static void SetLocalizer(Localizer localizer);
  void Relabel();

  void LoadFields(const Fields& fields) override;

 protected:
  void Awake() override { Relabel(); }

 private:
  std::string text_;
};

}  // namespace eng
