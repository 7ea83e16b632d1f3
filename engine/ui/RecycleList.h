#pragma once
// A long scrolling list that builds only the cells it can show. Give it a scroll view (the
// ScrollRect on its node unless set) and a row template; ShowCount(n) sizes the content for n
// items and creates just enough cells to fill the viewport plus one row, then, as the list
// scrolls, moves the cells that leave the view to the items coming into it. Every time a cell is
// given an item the callback runs with the cell and the item's 1-based index.
// Vertical lists run top-down, horizontal ones left to right, both with `columns` cells a row.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class ScrollRect;
class RectTransform;

class RecycleList : public ComponentT<RecycleList> {
 public:
  using ItemCallback = std::function<void(Node* cell, int index1Based)>;

  void SetItemCallback(ItemCallback cb) { callback_ = std::move(cb); }
  ScrollRect* scrollRect() const;
  void SetScrollRect(ScrollRect* s);
  // The row template; it stays hidden and is cloned under the scroll view's content.
  Node* itemTemplate() const;
  void SetItemTemplate(Node* t);

  float spacing = 0.f;  // between rows and between the cells of a row
  int columns = 1;      // cells per row
  Vec4 padding{0.f};    // left, right, top, bottom

  void ShowCount(int count);
  int count() const { return count_; }
  // Runs the callback again for every cell on show (the items' data changed).
  void RefreshVisible();
  // 0 puts the first item at the start of the view, 1 scrolls to the end.
  void ScrollTo(float normalized);
  // Scrolls so that the item (1-based) is at the start of the view, as far as the list allows.
  void ScrollToIndex(int index1Based);

  // Cells created so far, and those showing an item with their 1-based index.
  int CellCount() const { return static_cast<int>(cells_.size()); }
  std::vector<std::pair<Node*, int>> VisibleCells() const;

  void LoadFields(const Fields& fields) override;
  void OnCloned(const Node* sourceRoot, Node* cloneRoot) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Cell {
    Weak<Node> node;
    int index = -1;  // 0-based item, -1 when free
  };
  bool Vertical() const;
  Vec2 CellSize() const;
  float Pitch() const;
  float ViewLength() const;
  float Scrolled() const;
  void LayoutContent();
  void PlaceCell(Node* cell, int index) const;
  void UpdateVisible(bool refreshAll);
  void Hook();

  ItemCallback callback_;
  mutable Weak<ScrollRect> scroll_;
  mutable Weak<Node> template_;
  std::string templatePath_;
  std::vector<Cell> cells_;
  int count_ = 0;
  bool updating_ = false;
  bool hooked_ = false;
};

}  // namespace eng
