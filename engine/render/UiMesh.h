#pragma once
// Geometry of UI images in the element's own space: plain and nine-slice rectangles as convex
// polygons with texture coordinates, cut down to the filled part for Filled images.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Image;

struct MeshVertex {
  Vec2 pos;
  Vec2 uv;  // texture coordinates, v = 0 at the top of the texture
};

struct MeshPolygon {
  std::vector<MeshVertex> v;  // convex, in order around it
  bool solid = false;         // needs no texture (the plain middle of a procedural panel)
};

class UiMesh {
 public:
  // uvRect: (u0, vTop, u1, vBottom) of the picture in its texture.
  static void Quad(const Rect& rect, Vec4 uvRect, std::vector<MeshPolygon>& out);
  // Nine slices: border in local units (left, bottom, right, top), uvBorder the same in texture
  // coordinates. Borders wider than the rectangle shrink in proportion.
  // solidCenter marks the middle slice as needing no texture.
  static void Sliced(const Rect& rect, Vec4 border, Vec4 uvRect, Vec4 uvBorder, std::vector<MeshPolygon>& out,
                     bool solidCenter = false);
  // Keeps the part of every polygon where dot(n, p) + d >= 0.
  static void ClipHalfPlane(std::vector<MeshPolygon>& polys, Vec2 n, float d);
  // Cuts polygons down to an image's filled part (fill method, origin, direction and amount).
  static void ApplyFill(const Image& image, const Rect& rect, std::vector<MeshPolygon>& polys);
  // The rectangle reduced to the picture's proportions, placed by the pivot.
  static Rect PreserveAspect(const Rect& rect, float pictureAspect, Vec2 pivot);
};

}  // namespace eng
