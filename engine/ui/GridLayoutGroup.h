#pragma once
// Places the active children of its node in a grid of equal cells, row by row from the upper
// left: each child gets top-left anchors, the cell size and its cell's position. The layout pass
// applies it every frame, so showing, hiding or reordering children re-flows the grid.
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace eng {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };

class GridLayoutGroup : public ComponentT<GridLayoutGroup> {
 public:
  Vec2 cellSize{100.f, 100.f};
  Vec2 spacing{0.f, 0.f};
  // left, right, top, bottom
  Vec4 padding{0.f};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  // Lays the children out in the given rectangle of the node (its own local rect).
  void Arrange(const Rect& rect);
  // Columns and rows the current children take.
  Vec2 CellCounts(const Rect& rect) const;

  void LoadFields(const Fields& fields) override;

 private:
  int ActiveChildCount() const;
};

}  // namespace eng
