#pragma once
// The procedural sprite painter: a sprite is a stack of layers, each one shape with a fill, an
// optional outline, a gradient and a clip. Shapes are signed distance fields evaluated once per
// pixel, which gives clean anti-aliased edges at any size. The atlas reads these recipes from JSON
// (engine/assets/ATLAS.md lists the keys); tools and tests can build them directly.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AtlasSprite.h"
#include "engine/core/Math.h"

namespace eng {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

// Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
std::optional<Rgba> ParseHexColor(std::string_view text);

enum class ShapeKind {
  Circle,  // ellipse filling the box
  Ring,    // ellipse outline of `width` px inside the box edge
  Arc,     // part of a circle from `from` to `to` degrees (clockwise from the top), `width` px, round ends
  Rect,
  RoundRect,  // corner `radius` px
  Rhombus,    // the four edge midpoints of the box
  Gem,        // cut gemstone: flat top, pointed bottom
  Star,       // `count` points, inner radius `inner` of the outer
  Polygon,    // `points` relative to the box
  Stroke,     // polyline through `points`, `width` px, round joints (`closed` joins the ends)
  Bolt,       // lightning bolt
  Cross,      // diagonal cross (×), `width` px bars
  Plus,       // upright cross (+), `width` px bars
  Arrow,      // arrow pointing right (rotate for the other directions)
  Chevron,    // ">" of `width` px, pointing right
  Triangle,   // pointing up
  Gear,       // `count` teeth, tooth depth `inner` of the radius
  Shield,
  Heart,
  Text,  // `text` in the stroke font, fitted into the box; `weight` is the stroke per glyph height
};

std::optional<ShapeKind> ParseShapeKind(std::string_view name);
const char* ShapeKindName(ShapeKind kind);

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Circle;
  Vec4 box{0.f, 0.f, 1.f, 1.f};  // x0, y0, x1, y1 as fractions of the sprite, y down
  float radius = 0.f;            // px; rounds corners (polygons grow by it)
  float width = 0.f;             // px; ring, arc, stroke, cross, chevron thickness (0: a default)
  int count = 5;
  float inner = 0.5f;
  float rotate = 0.f;  // degrees clockwise about the box centre
  float from = 0.f, to = 360.f;
  std::vector<Vec2> points;
  bool closed = false;
  std::string text;
  float weight = 0.17f;
};

struct LayerDesc {
  ShapeDesc shape;
  Rgba color{1, 1, 1, 1};
  std::optional<Rgba> color2;  // bottom colour of a vertical gradient over the box
  std::optional<Rgba> outline;
  float outlineWidth = 0.f;     // px
  bool outlineOutside = false;  // grow the outline outward (text) instead of inward (shapes)
  float opacity = 1.f;
  std::optional<ShapeDesc> clip;  // the layer shows only inside this shape
};

struct ShadowDesc {
  Vec2 offset{0.f, 3.f};  // px
  Rgba color{0, 0, 0, 0.28f};
  int blur = 1;  // px
};

struct SpriteRecipe {
  int width = 96;
  int height = 96;
  std::vector<LayerDesc> layers;
  std::optional<ShadowDesc> shadow;
  SpriteBorder border;
};

// Paints a recipe into RGBA8 pixels (name, pack and id are left to the caller).
AtlasSprite PaintSprite(const SpriteRecipe& recipe);

// Whether the stroke font has a glyph for this character (letters in either case, digits and a
// few signs: $ ! ? + - x % . : / and space).
bool StrokeFontHas(char c);

}  // namespace eng
