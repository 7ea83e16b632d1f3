#pragma once
// The stroke font of painted sprites (the "text" shape): glyphs are polylines in a cell one unit
// high (0 = cap line, 1 = base line, y down); the advance is the widest x plus a gap. Letters in
// either case, digits and a few signs.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

using StrokePolyline = std::vector<Vec2>;

struct StrokeGlyph {
  std::vector<StrokePolyline> lines;
  float width = 0.f;
};

// The glyph of a character (lower-case letters use the capitals, 'x' has its own); nullptr when
// the font has none.
const StrokeGlyph* FindStrokeGlyph(char c);

}  // namespace eng
