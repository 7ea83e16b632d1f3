#include <map>

#include "UiTestScene.h"
#include "engine/assets/Prefabs.h"
#include "engine/ui/RecycleList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

using namespace eng;

namespace {

class UiRecycleListTest : public fgtest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Node* canvas = MakeCanvas("Canvas");
    // A 400 x 300 view of rows 100 high with 10 between them.
    view = MakeRect(canvas, "List", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
    view->AddComponent<Image>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->inertia = false;
    Node* content = MakeRect(view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    scroll->SetContent(content->GetComponent<RectTransform>());
    Node* row = MakeRect(content, "Row", {0, 1}, {1, 1}, {0, 100}, {0, 0}, {0.5f, 1});
    MakeRect(row, "Label", {0, 0}, {1, 1}, {0, 0})->AddComponent<Text>();
    list = view->AddComponent<RecycleList>();
    list->SetItemTemplate(row);
    list->spacing = 10.f;
    list->SetItemCallback([this](Node* cell, int index) {
      calls.push_back(index);
      shownBy[cell] = index;
      cell->Find("Label")->GetComponent<Text>()->SetText("item " + std::to_string(index));
    });
  }
  // Screen top of each visible cell by item index.
  std::map<int, float> Tops() {
    std::map<int, float> tops;
    for (auto& [cell, index] : list->VisibleCells()) tops[index] = ScreenRectOf(cell).y;
    return tops;
  }
  Node* view = nullptr;
  ScrollRect* scroll = nullptr;
  RecycleList* list = nullptr;
  std::vector<int> calls;
  std::map<Node*, int> shownBy;
};

TEST_F(UiRecycleListTest, FramesBeforeTheFirstLayoutLeaveTheContentInPlace) {
  // A view cloned from a template and stepped with nothing drawing or taking input, so that no
  // layout pass runs: it still has to measure its content where it will be laid out, or it drags
  // the content off a little more every frame.
  auto tmpl = Prefabs::Build(R"({"name": "View", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 300]},
      {"type": "ScrollRect", "content": "Content", "movementType": "Clamped"}],
    "children": [{"name": "Content", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
       "sizeDelta": [400, 200]}]}]})",
                             "test");
  ASSERT_NE(tmpl, nullptr);
  // Made outside the canvas and moved in, as windows are: nothing places it until a layout pass.
  Node* clone = scene->Instantiate(*tmpl, nullptr);
  clone->SetParent(scene->FindPath("Canvas"), false);
  StepFrames(30);
  EXPECT_NEAR(ScreenRectOf(clone->Find("Content")).y, ScreenRectOf(clone).y, 0.01f);
}

TEST_F(UiRecycleListTest, CreatesOnlyTheVisibleCellsAndReusesThemWhileScrolling) {
  list->ShowCount(50);
  // 300 / 110 rounds up to 3 rows on show, plus one.
  EXPECT_EQ(list->CellCount(), 4);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_NEAR(scroll->content()->sizeDelta().y, 50 * 110 - 10, 1e-3f);
  EXPECT_FALSE(list->itemTemplate()->activeSelf());
  // Rows run down from the top of the view (window y 330).
  auto tops = Tops();
  EXPECT_NEAR(tops[1], 330.f, 0.01f);
  EXPECT_NEAR(tops[2], 440.f, 0.01f);

  // Scroll down by 2.5 rows: items 3..6 show, in the same four cells.
  calls.clear();
  scroll->content()->SetAnchoredPosition(Vec2(0, 275));
  StepFrames(1);
  EXPECT_EQ(list->CellCount(), 4);
  EXPECT_EQ(calls, (std::vector<int>{5, 6}));  // items 3 and 4 kept their cells
  std::vector<int> visible;
  for (auto& [cell, index] : list->VisibleCells()) visible.push_back(index);
  EXPECT_EQ(visible, (std::vector<int>{3, 4, 5, 6}));
  tops = Tops();
  EXPECT_NEAR(tops[3], 330.f - 275.f + 220.f, 0.01f);

  // To the end and back to the start.
  calls.clear();
  list->ScrollTo(1.f);
  visible.clear();
  for (auto& [cell, index] : list->VisibleCells()) visible.push_back(index);
  EXPECT_EQ(visible, (std::vector<int>{47, 48, 49, 50}));
  EXPECT_NEAR(Tops()[50] + 100.f, 630.f, 0.01f);  // the last row's bottom at the view's bottom
  list->ScrollTo(0.f);
  EXPECT_EQ(list->VisibleCells().front().second, 1);
  EXPECT_EQ(list->CellCount(), 4);

  // Labels carry the item each cell shows now.
  for (auto& [cell, index] : list->VisibleCells())
    EXPECT_EQ(cell->Find("Label")->GetComponent<Text>()->text(), "item " + std::to_string(index));
}

TEST_F(UiRecycleListTest, ShorterListsHideSpareCellsAndRefreshRecallsVisibleOnes) {
  list->ShowCount(50);
  list->ScrollTo(1.f);
  calls.clear();
  list->ShowCount(2);  // shrinks under the scroll position: back to the start
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  int active = 0;
  for (auto& [cell, index] : shownBy) active += cell->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 2);
  calls.clear();
  list->RefreshVisible();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  list->ShowCount(0);
  EXPECT_TRUE(list->VisibleCells().empty());
}

TEST_F(UiRecycleListTest, DraggingTheListMovesCellsToNewItems) {
  UiInput input(*scene);
  list->ShowCount(20);
  calls.clear();
  // A 330-pixel drag upward scrolls three rows.
  input.InjectDrag(Vec2(270, 600), Vec2(270, 270), 10);
  StepFrames(12);
  EXPECT_EQ(list->VisibleCells().front().second, 4);
  EXPECT_EQ(list->CellCount(), 4);
  EXPECT_FALSE(calls.empty());
}

TEST_F(UiRecycleListTest, MissingPiecesAreReported) {
  ExpectErrors({"RecycleList: needs a scroll view with content"});
  list->SetItemTemplate(nullptr);
  list->ShowCount(3);
  EXPECT_TRUE(log->ContainsPart("RecycleList: needs a scroll view"));
  EXPECT_EQ(list->CellCount(), 0);
}

}  // namespace
