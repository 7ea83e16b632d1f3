/*
 * Turns the active children that have a RectTransform into a grid. Arrange collects them, asks
 * CellCounts for columns and rows, aligns the whole block in the padded area, then writes anchors,
 * size and position to each child. ActiveChildCount must use the same filter as Arrange, or the
 * counts would not match the items placed.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiUtil.h"

namespace eng {

int GridLayoutGroup::ActiveChildCount() const {
  int n = 0;
  if (!node()) return 0;
  for (auto& ch : node()->children())
    if (ch->activeSelf() && ch->GetComponent<RectTransform>()) ++n;
  return n;
}

// With flexible columns, a width of 320, cells of 100, spacing 10 and no padding, 330.001 / 110
// gives 3 columns, and 7 children take (7 + 2) / 3 = 3 rows.
Vec2 GridLayoutGroup::CellCounts(const Rect& rect) const {
  int n = ActiveChildCount();
  if (n == 0) return Vec2(0.f);
  int cols = 1, rows = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
    rows = (n + cols - 1) / cols;
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = (n + rows - 1) / rows;
  } else {
    // A row has one gap fewer than cells, so one spacing is added before dividing; the 0.001 keeps
    // an exact fit from losing a column to rounding.
    float avail = rect.width - padding.x - padding.y + spacing.x + 0.001f;
    cols = std::max(1, static_cast<int>(std::floor(avail / std::max(1e-3f, cellSize.x + spacing.x))));
    rows = (n + cols - 1) / cols;
  }
  if (startAxis == GridAxis::Vertical && constraint == GridConstraint::Flexible) {
    float avail = rect.height - padding.z - padding.w + spacing.y + 0.001f;
    rows = std::max(1, static_cast<int>(std::floor(avail / std::max(1e-3f, cellSize.y + spacing.y))));
    cols = (n + rows - 1) / rows;
  }
  // Unused columns or rows would shift the alignment, so 2 children under a fixed count of 5
  // columns count as 2. With children present neither value falls below 1, which lets Arrange
  // divide by them.
  return Vec2(static_cast<float>(std::min(cols, n)), static_cast<float>(std::min(rows, n)));
}

void GridLayoutGroup::Arrange(const Rect& rect) {
  if (!node()) return;
  std::vector<RectTransform*> items;
  for (auto& ch : node()->children())
    if (ch->activeSelf())
      if (auto* rt = ch->GetComponent<RectTransform>()) items.push_back(rt);
  if (items.empty()) return;
  Vec2 counts = CellCounts(rect);
  int cols = static_cast<int>(counts.x), rows = static_cast<int>(counts.y);
  int n = static_cast<int>(items.size());
  // The grid's full size, for alignment inside the padded area.
  Vec2 required(cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y);
  Vec2 avail(rect.width - padding.x - padding.y, rect.height - padding.z - padding.w);
  float startX = padding.x + (avail.x - required.x) * AnchorFractionX(childAlignment);
  float startY = padding.z + (avail.y - required.y) * AnchorFractionFromTop(childAlignment);
  bool flipX = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  bool flipY = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int col, row;
    if (startAxis == GridAxis::Horizontal) {
      col = i % cols;
      row = i / cols;
    } else {
      row = i % rows;
      col = i / rows;
    }
    // The corner only mirrors the index: in 3 columns, column 0 becomes 2.
    if (flipX) col = cols - 1 - col;
    if (flipY) row = rows - 1 - row;
    RectTransform* rt = items[static_cast<size_t>(i)];
    float x = startX + col * (cellSize.x + spacing.x);  // from the parent's left edge
    float y = startY + row * (cellSize.y + spacing.y);  // from the parent's top edge, downward
    rt->SetAnchors(Vec2(0.f, 1.f), Vec2(0.f, 1.f));
    rt->SetSizeDelta(cellSize);
    Vec2 pv = rt->pivot();
    // The position is that of the pivot, and y points up from the top edge: a 100 by 100 cell at x
    // 0, y 0 with a centred pivot goes to (50, -50).
    rt->SetAnchoredPosition(Vec2(x + pv.x * cellSize.x, -(y + (1.f - pv.y) * cellSize.y)));
  }
}

void GridLayoutGroup::LoadFields(const Fields& f) {
  cellSize = f.GetVec2("cellSize", cellSize);
  spacing = f.GetVec2("spacing", spacing);
  padding = f.GetVec("padding", padding);
  startCorner = static_cast<GridCorner>(ReadEnumField(
      f, "startCorner", {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"}, static_cast<int>(startCorner)));
  startAxis =
      static_cast<GridAxis>(ReadEnumField(f, "startAxis", {"Horizontal", "Vertical"}, static_cast<int>(startAxis)));
  childAlignment =
      static_cast<TextAnchor>(ReadEnumField(f, "childAlignment", kTextAnchorNames, static_cast<int>(childAlignment)));
  constraint = static_cast<GridConstraint>(
      ReadEnumField(f, "constraint", {"Flexible", "FixedColumnCount", "FixedRowCount"}, static_cast<int>(constraint)));
  constraintCount = static_cast<int>(f.GetInt("constraintCount", constraintCount));
}

}  // namespace eng
