/*
 * Shows a long list with only as many cell clones as the view needs. ShowCount stores the count,
 * sizes the scroll content and calls UpdateVisible, which works out the window of items from the
 * scroll offset, reuses free cells for items that came into it and calls the callback for them.
 * Scroll events and LateUpdate run the same update, without refreshing cells that still show their
 * item. Indexes are 0-based inside and 1-based for callers; -1 marks a free cell.
 */
#include "engine/ui/RecycleList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiUtil.h"

namespace eng {

ScrollRect* RecycleList::scrollRect() const {
  if (ScrollRect* s = scroll_.get()) return s;
  if (node()) scroll_.reset(node()->GetComponent<ScrollRect>());
  return scroll_.get();
}

void RecycleList::SetScrollRect(ScrollRect* s) {
  // Unhook from the old view first, or its scroll events would go on updating this list.
  if (hooked_)
    if (ScrollRect* old = scroll_.get()) old->onValueChanged.RemoveListeners(this);
  hooked_ = false;
  scroll_.reset(s);
  if (isActiveAndEnabled()) Hook();
}

Node* RecycleList::itemTemplate() const {
  if (!template_ && !templatePath_.empty() && node()) template_.reset(node()->Find(templatePath_));
  return template_.get();
}

void RecycleList::SetItemTemplate(Node* t) {
  template_.reset(t);
  // Otherwise a cleared template would be looked up by its path again.
  templatePath_.clear();
}

bool RecycleList::Vertical() const {
  ScrollRect* s = scrollRect();
  return !s || s->vertical || !s->horizontal;
}

Vec2 RecycleList::CellSize() const {
  Node* t = itemTemplate();
  if (!t) return Vec2(0.f);
  Rect r = UiLayout::LocalRect(t);
  return r.size();
}

float RecycleList::Pitch() const {
  Vec2 c = CellSize();
  return (Vertical() ? c.y : c.x) + spacing;
}

float RecycleList::ViewLength() const {
  ScrollRect* s = scrollRect();
  if (!s) return 0.f;
  Rect v = s->ViewBounds();
  return Vertical() ? v.height : v.width;
}

float RecycleList::Scrolled() const {
  ScrollRect* s = scrollRect();
  if (!s || !s->content()) return 0.f;
  Rect v = s->ViewBounds(), c = s->ContentBounds();
  // Distance from the content's start to the view's start; negative while the content is pulled
  // past its start.
  return Vertical() ? c.yMax() - v.yMax() : v.x - c.x;
}

void RecycleList::LayoutContent() {
  ScrollRect* s = scrollRect();
  RectTransform* content = s ? s->content() : nullptr;
  if (!content) return;
  int cols = std::max(1, columns);
  int rows = (count_ + cols - 1) / cols;
  float pitch = Pitch();
  // The last row has no gap after it: 10 items in 3 columns take 4 rows, and at pitch 110 with
  // spacing 10 that is 430.
  float length = rows > 0 ? rows * pitch - spacing : 0.f;
  if (Vertical()) {
    // Anchors and pivot sit on the starting edge, so a new length extends the content towards its
    // end.
    content->SetAnchors(Vec2(0.f, 1.f), Vec2(1.f, 1.f));
    content->SetPivot(Vec2(0.5f, 1.f));
    content->SetSizeDelta(Vec2(content->sizeDelta().x, length + padding.z + padding.w));
  } else {
    content->SetAnchors(Vec2(0.f, 0.f), Vec2(0.f, 1.f));
    content->SetPivot(Vec2(0.f, 0.5f));
    content->SetSizeDelta(Vec2(length + padding.x + padding.y, content->sizeDelta().y));
  }
}

// A row lies along the scroll axis, a column across it. A single column keeps the template's own
// anchors and offset across, so a stretched template stays stretched; several columns pin each
// cell to a point. Vertical, with pitch 110, height 100, a centred pivot and no padding, row 2
// lands at -(220 + 50) = -270.
void RecycleList::PlaceCell(Node* cell, int index) const {
  RectTransform* rt = cell->GetComponent<RectTransform>();
  Node* t = itemTemplate();
  RectTransform* trt = t ? t->GetComponent<RectTransform>() : nullptr;
  if (!rt || !trt) return;
  int cols = std::max(1, columns);
  int row = index / cols, col = index % cols;
  Vec2 cs = CellSize();
  Vec2 pv = trt->pivot();
  if (Vertical()) {
    Vec2 amin = trt->anchorMin(), amax = trt->anchorMax();
    float x;
    if (cols == 1) {
      x = trt->anchoredPosition().x;
    } else {
      amin.x = amax.x = 0.f;
      x = padding.x + col * (cs.x + spacing) + pv.x * cs.x;
    }
    amin.y = amax.y = 1.f;
    rt->SetAnchors(amin, amax);
    rt->SetAnchoredPosition(Vec2(x, -(padding.z + row * Pitch() + (1.f - pv.y) * cs.y)));
  } else {
    Vec2 amin = trt->anchorMin(), amax = trt->anchorMax();
    float y;
    if (cols == 1) {
      y = trt->anchoredPosition().y;
    } else {
      amin.y = amax.y = 1.f;
      y = -(padding.z + col * (cs.y + spacing) + (1.f - pv.y) * cs.y);
    }
    amin.x = amax.x = 0.f;
    rt->SetAnchors(amin, amax);
    rt->SetAnchoredPosition(Vec2(padding.x + row * Pitch() + pv.x * cs.x, y));
  }
}

void RecycleList::ShowCount(int count) {
  count_ = std::max(0, count);
  Node* t = itemTemplate();
  ScrollRect* s = scrollRect();
  if (!t || !s || !s->content()) {
    Log::Error("RecycleList: needs a scroll view with content and an item template: " +
               (node() ? node()->Path() : std::string("?")));
    return;
  }
  // The template is only the pattern for clones and must not show as an item.
  if (t->activeSelf()) t->SetActive(false);
  Hook();
  LayoutContent();
  // Items past the new end are gone: free their cells.
  for (auto& c : cells_)
    if (c.index >= count_) c.index = -1;
  // Keep the scroll position inside the new length.
  if (s->movementType != ScrollRect::MovementType::Unrestricted) {
    float maxScroll = std::max(0.f, (Vertical() ? s->ContentBounds().height : s->ContentBounds().width) - ViewLength());
    float cur = Scrolled();
    // Vertical positions run from 1 at the start to 0 at the end, horizontal ones the other way.
    if (cur > maxScroll || cur < 0.f) {
      if (Vertical())
        s->SetVerticalNormalizedPosition(cur < 0.f ? 1.f : 0.f);
      else
        s->SetHorizontalNormalizedPosition(cur < 0.f ? 0.f : 1.f);
    }
  }
  // The data behind an unchanged index may differ now, so cells that keep their item are called
  // again too.
  UpdateVisible(true);
}

void RecycleList::RefreshVisible() { UpdateVisible(true); }

void RecycleList::ScrollTo(float t) {
  ScrollRect* s = scrollRect();
  if (!s) return;
  t = std::clamp(t, 0.f, 1.f);
  s->StopMovement();
  if (Vertical())
    s->SetVerticalNormalizedPosition(1.f - t);
  else
    s->SetHorizontalNormalizedPosition(t);
  UpdateVisible(false);
}

void RecycleList::ScrollToIndex(int index1Based) {
  ScrollRect* s = scrollRect();
  if (!s || count_ <= 0) return;
  int cols = std::max(1, columns);
  int row = (std::clamp(index1Based, 1, count_) - 1) / cols;
  float total = (Vertical() ? s->ContentBounds().height : s->ContentBounds().width) - ViewLength();
  if (total <= 0.f) {
    ScrollTo(0.f);
    return;
  }
  // 20 items in one column at pitch 110 with spacing 10 are 2190 long; in a view of 430 that
  // leaves 1760 to scroll, so item 9 (offset 880) gives 0.5. Items near the end are clamped to 1.
  float offset = (Vertical() ? padding.z : padding.x) + row * Pitch();
  ScrollTo(std::clamp(offset / total, 0.f, 1.f));
}

void RecycleList::UpdateVisible(bool refreshAll) {
  if (updating_) return;
  ScrollRect* s = scrollRect();
  Node* t = itemTemplate();
  if (!s || !t || !s->content() || !node() || !node()->scene()) return;
  updating_ = true;
  int cols = std::max(1, columns);
  float pitch = std::max(1e-3f, Pitch());
  // One extra row covers the one cut off at the start: a view of 430 at pitch 110 needs 4 + 1.
  int visibleRows = static_cast<int>(std::ceil(ViewLength() / pitch)) + 1;
  int needed = std::min(count_, visibleRows * cols);
  float lead = Vertical() ? padding.z : padding.x;
  int firstRow = std::max(0, static_cast<int>(std::floor((Scrolled() - lead) / pitch)));
  int first = firstRow * cols;
  // Near the end, keep the window of items inside the list.
  if (first + needed > count_) first = std::max(0, count_ - needed);
  // With 10 items in 3 columns and 9 needed, a first of 3 was moved back to 1; it need not begin a
  // row, as PlaceCell goes by the index alone.
  int last = first + needed;  // exclusive

  // Drop cells that were destroyed from outside.
  cells_.erase(std::remove_if(cells_.begin(), cells_.end(), [](const Cell& c) { return !c.node; }), cells_.end());
  while (static_cast<int>(cells_.size()) < needed) {
    Node* cell = node()->scene()->Instantiate(*t, s->content()->node());
    cell->SetActive(false);
    cells_.push_back(Cell{Weak<Node>(cell), -1});
  }
  // Cells whose item is still in the window keep it, so scrolling calls the callback only for new
  // items.
  std::vector<bool> shown(static_cast<size_t>(std::max(0, last - first)), false);
  for (auto& c : cells_) {
    if (c.index >= first && c.index < last)
      shown[static_cast<size_t>(c.index - first)] = true;
    else
      c.index = -1;
  }
  std::vector<std::pair<Weak<Node>, int>> toCall;
  size_t next = 0;
  for (int i = first; i < last; ++i) {
    if (shown[static_cast<size_t>(i - first)]) continue;
    while (next < cells_.size() && cells_[next].index >= 0) ++next;
    if (next >= cells_.size()) break;
    Cell& c = cells_[next];
    c.index = i;
    PlaceCell(c.node.get(), i);
    toCall.emplace_back(c.node, i);
  }
  for (auto& c : cells_) {
    Node* n = c.node.get();
    bool on = c.index >= 0;
    if (n->activeSelf() != on) n->SetActive(on);
    if (on && refreshAll) {
      PlaceCell(n, c.index);
      // Newly filled cells are in the list already; this keeps the callback to one call per cell.
      bool already = std::any_of(toCall.begin(), toCall.end(), [&](auto& p) { return p.first.get() == n; });
      if (!already) toCall.emplace_back(c.node, c.index);
    }
  }
  // In item order, so callers see the list top-down.
  std::sort(toCall.begin(), toCall.end(), [](auto& a, auto& b) { return a.second < b.second; });
  // Cleared before the callbacks, so they can update the list themselves; the copy keeps the
  // running callback alive if it is replaced, and the weak references skip cells destroyed
  // meanwhile.
  updating_ = false;
  if (callback_) {
    ItemCallback cb = callback_;
    for (auto& [w, index] : toCall)
      if (Node* n = w.get()) cb(n, index + 1);
  }
}

std::vector<std::pair<Node*, int>> RecycleList::VisibleCells() const {
  std::vector<std::pair<Node*, int>> out;
  for (auto& c : cells_)
    if (c.index >= 0 && c.node) out.emplace_back(c.node.get(), c.index + 1);
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second < b.second; });
  return out;
}

void RecycleList::Hook() {
  if (hooked_) return;
  ScrollRect* s = scrollRect();
  if (!s) return;
  s->onValueChanged.AddListener([this](Vec2) { UpdateVisible(false); }, this);
  hooked_ = true;
}

void RecycleList::OnEnable() { Hook(); }

void RecycleList::OnDisable() {
  if (ScrollRect* s = scroll_.get()) s->onValueChanged.RemoveListeners(this);
  hooked_ = false;
}

void RecycleList::LateUpdate() {
  // Catches changes that come without a scroll event, such as a resized view.
  if (count_ > 0) UpdateVisible(false);
}

void RecycleList::LoadFields(const Fields& f) {
  templatePath_ = f.GetString("template", templatePath_);
  spacing = f.GetFloat("spacing", spacing);
  columns = static_cast<int>(f.GetInt("columns", columns));
  padding = f.GetVec("padding", padding);
}

void RecycleList::OnCloned(const Node* sourceRoot, Node* cloneRoot) {
  if (Node* t = template_.get()) template_.reset(RemapClonedRef(t, sourceRoot, cloneRoot));
  if (ScrollRect* s = scroll_.get()) {
    Node* mapped = RemapClonedRef(s->node(), sourceRoot, cloneRoot);
    scroll_.reset(mapped ? mapped->GetComponent<ScrollRect>() : nullptr);
  }
  // Cells and the callback belong to the source list; the clone builds its own.
  callback_ = nullptr;
  cells_.clear();
  count_ = 0;
  // A copied true would make Hook return early and leave the clone without its listener.
  hooked_ = false;
  updating_ = false;
}

}  // namespace eng
