/*
 * Gives drawn elements their rectangle, taken from the layout of their node, and loads the fields
 * they share.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return node() ? node()->GetComponent<RectTransform>() : nullptr; }

Rect Graphic::rect() const { return UiLayout::LocalRect(node()); }

void Graphic::LoadGraphicFields(const Fields& f) {
  color_ = ReadColorField(f, "color", color_);
  // Read after the colour, so a separate alpha wins.
  if (f.Has("alpha")) color_.a = f.GetFloat("alpha", color_.a);
  raycastTarget = f.GetBool("raycastTarget", raycastTarget);
}

}  // namespace eng
