/*
 * Describes characters as polylines and hands them out by lookup. Curves are sampled into short
 * straight segments while the table is built, so whoever draws a glyph handles only points, never
 * arcs. The first FindStrokeGlyph call builds the whole table through Font, and later calls read
 * that same unchanging copy. A glyph's width is measured from its points, so editing a shape also
 * changes its spacing.
 */
#include "engine/assets/StrokeFont.h"

#include <cctype>
#include <cmath>
#include <map>

namespace eng {
namespace {

using Polyline = StrokePolyline;
constexpr float kPi = 3.14159265358979f;

// Points of an elliptical arc; angles in degrees, 0 = right, growing clockwise (y down).
void AppendArc(Polyline& line, float cx, float cy, float rx, float ry, float a0, float a1) {
  // About one segment per 10 degrees, and at least 4: a 360 degree sweep gives 36 segments, 85
  // degrees gives 8. The absolute value lets a1 be below a0, which runs the arc counter-clockwise.
  int steps = std::max(4, static_cast<int>(std::fabs(a1 - a0) / 10.f));
  // Both ends are included, so a full turn comes back to its first point and closes the outline.
  for (int i = 0; i <= steps; ++i) {
    float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180.f;
    // Points go after those already in the line, so a straight segment joins its previous end to
    // the start of the arc.
    line.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
  }
}

Polyline Arc(float cx, float cy, float rx, float ry, float a0, float a1) {
  Polyline l;
  AppendArc(l, cx, cy, rx, ry, a0, a1);
  return l;
}

Polyline Pts(std::initializer_list<Vec2> pts) { return Polyline(pts); }

// A dot is a tiny vertical segment rather than a single point, which keeps its length above zero;
// its visible size has to come from the stroke thickness.
Polyline Spot(float x, float y) { return Pts({{x, y}, {x, y + 0.001f}}); }

const std::map<char, StrokeGlyph>& Font() {
  // Built once, on first use. Nothing changes the map afterwards, so pointers to its glyphs stay
  // valid.
  static const std::map<char, StrokeGlyph> font = [] {
    std::map<char, StrokeGlyph> f;
    auto add = [&](char c, std::vector<Polyline> lines) {
      StrokeGlyph g;
      g.lines = std::move(lines);
      // Only the right extent counts: '1' spans x 0.04 to 0.3 and gets width 0.3, its left margin
      // included.
      float w = 0.f;
      for (auto& l : g.lines)
        for (auto& p : l) w = std::max(w, p.x);
      g.width = w;
      f[c] = std::move(g);
    };
    add('0', {Arc(0.3f, 0.5f, 0.28f, 0.48f, 0, 360)});
    add('1', {Pts({{0.04f, 0.22f}, {0.3f, 0.f}, {0.3f, 1.f}})});
    {
      // From the left over the top to 40 degrees, at the lower right; the next point then draws
      // the diagonal down to the base line.
      Polyline l = Arc(0.3f, 0.28f, 0.26f, 0.26f, 180, 400);
      l.push_back({0.04f, 1.f});
      l.push_back({0.58f, 1.f});
      add('2', {l});
    }
    {
      Polyline l = Arc(0.29f, 0.26f, 0.24f, 0.24f, 200, 450);
      // The upper bowl ends at 450 degrees, its bottom, (0.29, 0.5); this one starts at its top,
      // 0.75 - 0.25 = 0.5, so the two meet.
      AppendArc(l, 0.29f, 0.75f, 0.28f, 0.25f, 270, 520);
      add('3', {l});
    }
    add('4', {Pts({{0.44f, 1.f}, {0.44f, 0.f}, {0.02f, 0.7f}, {0.6f, 0.7f}})});
    {
      Polyline l = Pts({{0.54f, 0.f}, {0.12f, 0.f}, {0.08f, 0.45f}});
      AppendArc(l, 0.3f, 0.68f, 0.27f, 0.32f, 222, 510);
      add('5', {l});
    }
    add('6', {Arc(0.31f, 0.69f, 0.27f, 0.31f, 0, 360), Arc(0.56f, 0.66f, 0.52f, 0.64f, 180, 265)});
    add('7', {Pts({{0.02f, 0.f}, {0.58f, 0.f}, {0.2f, 1.f}})});
    add('8', {Arc(0.3f, 0.25f, 0.22f, 0.24f, 0, 360), Arc(0.3f, 0.74f, 0.27f, 0.26f, 0, 360)});
    add('9', {Arc(0.29f, 0.31f, 0.27f, 0.31f, 0, 360), Arc(0.04f, 0.34f, 0.52f, 0.64f, 0, 85)});
    {
      Polyline s = Arc(0.3f, 0.3f, 0.24f, 0.2f, 330, 90);
      AppendArc(s, 0.3f, 0.7f, 0.24f, 0.2f, 270, 510);
      // The bar overshoots the cell at both ends, so glyph points are not confined to y 0 to 1.
      add('$', {s, Pts({{0.3f, -0.08f}, {0.3f, 1.08f}})});
    }
    add('!', {Pts({{0.1f, 0.f}, {0.1f, 0.64f}}), Spot(0.1f, 0.96f)});
    {
      Polyline l = Arc(0.3f, 0.28f, 0.26f, 0.26f, 180, 450);
      l.push_back({0.3f, 0.66f});
      add('?', {l, Spot(0.3f, 0.96f)});
    }
    add('+', {Pts({{0.02f, 0.5f}, {0.58f, 0.5f}}), Pts({{0.3f, 0.22f}, {0.3f, 0.78f}})});
    add('-', {Pts({{0.06f, 0.5f}, {0.5f, 0.5f}})});
    add('x', {Pts({{0.04f, 0.3f}, {0.52f, 0.98f}}), Pts({{0.52f, 0.3f}, {0.04f, 0.98f}})});
    add('%', {Arc(0.14f, 0.18f, 0.12f, 0.16f, 0, 360), Arc(0.52f, 0.82f, 0.12f, 0.16f, 0, 360),
              Pts({{0.58f, 0.f}, {0.08f, 1.f}})});
    add('.', {Spot(0.08f, 0.96f)});
    add(':', {Spot(0.08f, 0.4f), Spot(0.08f, 0.96f)});
    add('/', {Pts({{0.46f, 0.f}, {0.04f, 1.f}})});
    add(' ', {});
    // With no points the measured width is 0, so the space needs its advance set by hand, after
    // add has stored the glyph.
    f[' '].width = 0.3f;

    add('A', {Pts({{0.f, 1.f}, {0.31f, 0.f}, {0.62f, 1.f}}), Pts({{0.12f, 0.64f}, {0.5f, 0.64f}})});
    {
      Polyline l = Pts({{0.06f, 1.f}, {0.06f, 0.f}, {0.34f, 0.f}});
      AppendArc(l, 0.34f, 0.24f, 0.2f, 0.24f, 270, 450);
      l.push_back({0.06f, 0.48f});
      l.push_back({0.38f, 0.48f});
      AppendArc(l, 0.38f, 0.74f, 0.22f, 0.26f, 270, 450);
      l.push_back({0.06f, 1.f});
      add('B', {l});
    }
    // Falling angles run over the top, left and bottom, leaving the 80 degrees on the right open.
    add('C', {Arc(0.34f, 0.5f, 0.32f, 0.5f, 320, 40)});
    {
      Polyline l = Pts({{0.06f, 0.f}, {0.06f, 1.f}, {0.24f, 1.f}});
      AppendArc(l, 0.24f, 0.5f, 0.36f, 0.5f, 90, -90);
      l.push_back({0.06f, 0.f});
      add('D', {l});
    }
    add('E', {Pts({{0.54f, 0.f}, {0.06f, 0.f}, {0.06f, 1.f}, {0.54f, 1.f}}), Pts({{0.06f, 0.5f}, {0.44f, 0.5f}})});
    add('F', {Pts({{0.54f, 0.f}, {0.06f, 0.f}, {0.06f, 1.f}}), Pts({{0.06f, 0.5f}, {0.44f, 0.5f}})});
    {
      Polyline l = Arc(0.34f, 0.5f, 0.32f, 0.5f, 320, 0);
      l.push_back({0.38f, 0.5f});
      add('G', {l});
    }
    add('H',
        {Pts({{0.06f, 0.f}, {0.06f, 1.f}}), Pts({{0.56f, 0.f}, {0.56f, 1.f}}), Pts({{0.06f, 0.5f}, {0.56f, 0.5f}})});
    add('I', {Pts({{0.1f, 0.f}, {0.1f, 1.f}})});
    {
      Polyline l = Pts({{0.46f, 0.f}, {0.46f, 0.72f}});
      AppendArc(l, 0.26f, 0.72f, 0.2f, 0.28f, 0, 180);
      add('J', {l});
    }
    add('K',
        {Pts({{0.06f, 0.f}, {0.06f, 1.f}}), Pts({{0.56f, 0.f}, {0.06f, 0.6f}}), Pts({{0.24f, 0.4f}, {0.58f, 1.f}})});
    add('L', {Pts({{0.06f, 0.f}, {0.06f, 1.f}, {0.52f, 1.f}})});
    add('M', {Pts({{0.04f, 1.f}, {0.04f, 0.f}, {0.36f, 0.62f}, {0.68f, 0.f}, {0.68f, 1.f}})});
    add('N', {Pts({{0.06f, 1.f}, {0.06f, 0.f}, {0.56f, 1.f}, {0.56f, 0.f}})});
    add('O', {Arc(0.34f, 0.5f, 0.32f, 0.5f, 0, 360)});
    {
      Polyline l = Pts({{0.06f, 1.f}, {0.06f, 0.f}, {0.32f, 0.f}});
      AppendArc(l, 0.32f, 0.27f, 0.24f, 0.27f, 270, 450);
      l.push_back({0.06f, 0.54f});
      add('P', {l});
    }
    add('Q', {Arc(0.34f, 0.5f, 0.32f, 0.5f, 0, 360), Pts({{0.42f, 0.7f}, {0.7f, 1.02f}})});
    {
      Polyline l = Pts({{0.06f, 1.f}, {0.06f, 0.f}, {0.32f, 0.f}});
      AppendArc(l, 0.32f, 0.27f, 0.24f, 0.27f, 270, 450);
      l.push_back({0.06f, 0.54f});
      add('R', {l, Pts({{0.3f, 0.54f}, {0.58f, 1.f}})});
    }
    {
      Polyline s = Arc(0.3f, 0.26f, 0.26f, 0.24f, 330, 90);
      AppendArc(s, 0.3f, 0.74f, 0.27f, 0.26f, 270, 510);
      add('S', {s});
    }
    add('T', {Pts({{0.f, 0.f}, {0.6f, 0.f}}), Pts({{0.3f, 0.f}, {0.3f, 1.f}})});
    {
      Polyline l = Pts({{0.06f, 0.f}, {0.06f, 0.7f}});
      // From 180 down to 0 the sweep passes 90, which is the bottom because y points down.
      AppendArc(l, 0.31f, 0.7f, 0.25f, 0.3f, 180, 0);
      l.push_back({0.56f, 0.f});
      add('U', {l});
    }
    add('V', {Pts({{0.f, 0.f}, {0.3f, 1.f}, {0.6f, 0.f}})});
    add('W', {Pts({{0.f, 0.f}, {0.18f, 1.f}, {0.36f, 0.3f}, {0.54f, 1.f}, {0.72f, 0.f}})});
    add('X', {Pts({{0.02f, 0.f}, {0.58f, 1.f}}), Pts({{0.58f, 0.f}, {0.02f, 1.f}})});
    add('Y', {Pts({{0.f, 0.f}, {0.3f, 0.5f}, {0.6f, 0.f}}), Pts({{0.3f, 0.5f}, {0.3f, 1.f}})});
    add('Z', {Pts({{0.04f, 0.f}, {0.56f, 0.f}, {0.04f, 1.f}, {0.56f, 1.f}})});
    return f;
  }();
  return font;
}

}  // namespace

const StrokeGlyph* FindStrokeGlyph(char c) {
  auto& f = Font();
  auto it = f.find(c);
  // The exact character is tried first, so 'x' keeps its own shape while 'a' falls back to 'A'.
  // The cast is needed because a negative char is undefined behaviour in islower and toupper.
  if (it == f.end() && std::islower(static_cast<unsigned char>(c)) && c != 'x')
    it = f.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  // The table keeps ownership. A space yields a glyph without lines, not nullptr.
  return it == f.end() ? nullptr : &it->second;
}

}  // namespace eng
