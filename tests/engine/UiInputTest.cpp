/*
 * Feeds synthetic taps, drags and single pointer phases into UiInput and checks what widgets make
 * of them: clicks, tints, logged trigger events and scroll offsets. Injected input takes effect as
 * frames are stepped, so tests inject, call StepFrames, then assert. Pointer positions are window
 * pixels with y down, while widgets are placed in canvas units with y up from the centre. In the
 * 540 x 960 window the two differ only by origin and direction.
 */
#include "UiTestScene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiInput.h"

using namespace eng;

namespace {

class UiInputTest : public fgtest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The base SetUp has to come first, since UiInput is built from *scene.
    input = std::make_unique<UiInput>(*scene);
    canvas = MakeCanvas("Canvas");
  }
  void TearDown() override {
    // Released before the base teardown, in reverse order of SetUp, because it was built on the
    // scene.
    input.reset();
    UiTest::TearDown();
  }
  // Records every event an EventTrigger on the node receives, as "Kind@x,y".
  EventTrigger* Record(Node* n, std::vector<std::string>& events) {
    auto* t = n->AddComponent<EventTrigger>();
    for (UiEventType type : {UiEventType::PointerDown, UiEventType::PointerUp, UiEventType::PointerClick,
                             UiEventType::BeginDrag, UiEventType::Drag, UiEventType::EndDrag, UiEventType::PointerEnter,
                             UiEventType::PointerExit, UiEventType::Submit}) {
      // The type is copied into each lambda because the loop variable changes. The log is held by
      // reference, so the caller's vector must outlive every delivery.
      t->AddListener(type, [&events, type](PointerEventData& d) {
        // The casts drop fractions, so a pointer at 102.5 would be logged as 102.
        events.push_back(std::string(UiEventTypeName(type)) + "@" + std::to_string(int(d.position.x)) + "," +
                      std::to_string(int(d.position.y)));
      });
    }
    return t;
  }
  // The button sits on the same node as its 100 x 64 image. On the canvas, a centre of (-100, 0)
  // is window pixel (270 - 100, 480) = (170, 480), covering x 120 to 220 and y 448 to 512. The
  // counter is kept by pointer and must outlive the clicks.
  Button* MakeButton(Node* parent, const std::string& name, Vec2 center, int* clicks) {
    Image* img = MakeImage(parent, name, center, Vec2(100, 64));
    auto* b = img->node()->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  std::unique_ptr<UiInput> input;
  Node* canvas = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(UiInputTest, TapClicksTheButtonUnderThePointerOnly) {
  int a = 0, b = 0;
  Button* ba = MakeButton(canvas, "A", Vec2(-100, 0), &a);
  MakeButton(canvas, "B", Vec2(100, 0), &b);
  input->InjectTap(Vec2(170, 480));  // over A
  StepFrames(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // By node, as the scenario runner taps.
  ASSERT_TRUE(input->InjectTap(scene->FindNode("B")));
  StepFrames(1);
  EXPECT_EQ(b, 1);
  // An inactive node cannot be tapped by node, and the false return reports it. B is switched back
  // on so that the release below lands on a live button.
  scene->FindNode("B")->SetActive(false);
  EXPECT_FALSE(input->InjectTap(scene->FindNode("B")));
  scene->FindNode("B")->SetActive(true);

  // Press on A, release over B: neither clicks.
  input->InjectPointer(PointerPhase::Down, Vec2(170, 480));
  // The last argument delays the event by that many frames, so down, move and up arrive on three
  // successive frames.
  input->InjectPointer(PointerPhase::Move, Vec2(370, 480), PointerButton::Left, 1);
  input->InjectPointer(PointerPhase::Up, Vec2(370, 480), PointerButton::Left, 2);
  StepFrames(1);
  // Only the press has been delivered after one frame, so A still shows its pressed state.
  EXPECT_TRUE(ba->isPressed());
  EXPECT_EQ(ba->targetGraphic()->tint(), ba->pressedColor);
  StepFrames(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(ba->isPressed());

  // Not interactable, directly or through a canvas group: no click, the disabled tint shows.
  ba->SetInteractable(false);
  input->InjectTap(Vec2(170, 480));
  StepFrames(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(ba->targetGraphic()->tint(), ba->disabledColor);
  ba->SetInteractable(true);
  // The group sits on the canvas, an ancestor of the button, so this checks that the flag reaches
  // down the tree.
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  input->InjectTap(Vec2(170, 480));
  StepFrames(1);
  EXPECT_EQ(a, 1);
  canvas->GetComponent<CanvasGroup>()->interactable = true;
  // The same tap counts again once the flags are restored, which shows that the flags, not the
  // position, stopped the earlier ones.
  input->InjectTap(Vec2(170, 480));
  StepFrames(1);
  EXPECT_EQ(a, 2);
}

TEST_F(UiInputTest, ATintLeftAloneWhileNothingIsDrawnCatchesUpOnTheNextDrawnFrame) {
  int a = 0;
  Button* ba = MakeButton(canvas, "A", Vec2(-100, 0), &a);
  StepFrames(1);
  EXPECT_EQ(ba->targetGraphic()->tint(), ba->normalColor);
  Screen::SetNeverDrawn(true);
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  // The group change would call for the disabled tint, but with drawing off the frame leaves the
  // old one in place.
  StepFrames(1);
  EXPECT_EQ(ba->targetGraphic()->tint(), ba->normalColor);
  Screen::SetNeverDrawn(false);
  StepFrames(1);
  EXPECT_EQ(ba->targetGraphic()->tint(), ba->disabledColor);
}

TEST_F(UiInputTest, PressDragAndReleaseGoToTheTriggerThatWasPressed) {
  Log events;
  Node* surface = MakeRect(canvas, "ImgCtrl", {0, 0}, {1, 1}, {0, 0});
  // Zero alpha hides the image without stopping it from catching the pointer.
  surface->AddComponent<Image>()->SetAlpha(0.f);
  Record(surface, events);
  // The label on top has no handler: events bubble up to the surface.
  Node* label = MakeRect(surface, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
  // The label covers x 220 to 320, so the press at 270 lands on it and the release at 370 on bare
  // surface. Both resolve to the surface's trigger, hence the click and no exit event in between.
  label->AddComponent<Image>();

  // Four steps over 100 pixels move 25 at a time: 295, 320, 345, 370. Press, four moves and
  // release take six frames. BeginDrag and the first Drag share a position, and EndDrag follows
  // the click.
  input->InjectDrag(Vec2(270, 480), Vec2(370, 480), 4);
  StepFrames(6);
  EXPECT_EQ(events,
            (Log{"PointerEnter@270,480", "PointerDown@270,480", "BeginDrag@295,480", "Drag@295,480", "Drag@320,480",
                 "Drag@345,480", "Drag@370,480", "PointerUp@370,480", "PointerClick@370,480", "EndDrag@370,480"}));
  EXPECT_FALSE(input->IsPointerDown());

  // Movement under the threshold is no drag.
  events.clear();
  input->InjectDrag(Vec2(100, 100), Vec2(105, 100), 2);
  StepFrames(4);
  // No PointerEnter appears because the pointer never left the surface after the first drag.
  EXPECT_EQ(events, (Log{"PointerDown@100,100", "PointerUp@105,100", "PointerClick@105,100"}));
}

TEST_F(UiInputTest, DragStartedOnAButtonInsideAScrollViewScrollsAndCancelsTheClick) {
  Node* view = MakeRect(canvas, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
  auto* scroll = view->AddComponent<ScrollRect>();
  view->AddComponent<Image>();
  // The content is 900 high in a 300 view, which leaves 600 units to scroll. Its top pivot and
  // anchors make an anchored y of 0 the top position.
  Node* content = MakeRect(view, "Content", {0, 1}, {1, 1}, {0, 900}, {0, 0}, {0.5f, 1});
  scroll->SetContent(content->GetComponent<RectTransform>());
  // Without inertia the content stays where the drag left it, so exact offsets can be checked.
  scroll->inertia = false;
  int clicks = 0;
  Button* b = MakeButton(content, "Row", Vec2(0, 0), &clicks);
  // Re-anchored to the content's top edge, the row is centred 50 below it, at window y 330 + 50 =
  // 380. It spans 348 to 412, so the press at 400 hits it.
  b->GetComponent<RectTransform>()->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  b->GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0, -50));
  StepFrames(1);

  // A drag upward of 100 pixels moves the content up by 100 units.
  input->InjectDrag(Vec2(270, 400), Vec2(270, 300), 5);
  StepFrames(8);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->isPressed());
  EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition().y, 100.f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f - 100.f / 600.f, 1e-4f);

  // Clamped at the ends: a long drag down stops at the top.
  input->InjectDrag(Vec2(270, 300), Vec2(270, 900), 5);
  StepFrames(8);
  EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition().y, 0.f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);

  // A plain tap on the row still clicks it.
  Vec2 centre;
  // Back at the top, the row is centred at (270, 380). A final count of 1 also proves that neither
  // drag clicked.
  ASSERT_TRUE(UiLayout::ScreenCenter(b->node(), centre));
  input->InjectTap(centre);
  StepFrames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, TapsFallThroughAGroupThatDoesNotBlockRaycasts) {
  int clicks = 0;
  MakeButton(canvas, "Below", Vec2(0, 0), &clicks);
  // Sorting order 5 puts this canvas in front of the button's canvas, which has order 0.
  Node* top = MakeCanvas("Top", 5);
  Node* cover = MakeRect(top, "Cover", {0, 0}, {1, 1}, {0, 0});
  cover->AddComponent<Image>();
  Log events;
  Record(cover, events);
  input->InjectTap(Vec2(270, 480));
  StepFrames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(events.empty());

  cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  events.clear();
  input->InjectTap(Vec2(270, 480));
  StepFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events, (Log{"PointerExit@270,480"}));  // only the hover of the earlier tap ends
}

TEST_F(UiInputTest, SubmitPressesButtonsUnderAControlSurface) {
  // What the main screen does: a tap on its control surface also submits to every hit below it.
  int clicks = 0;
  MakeButton(canvas, "FloorButton", Vec2(0, 0), &clicks);
  Node* top = MakeCanvas("Main", 1);
  Node* surface = MakeRect(top, "ImgCtrl", {0, 0}, {1, 1}, {0, 0});
  surface->AddComponent<Image>()->SetAlpha(0.f);
  int downs = 0;
  // The surface takes the real tap, so the button's click can come only from Submit. The surface's
  // own hit is skipped so that it does not submit to itself.
  surface->AddComponent<EventTrigger>()->AddListener(UiEventType::PointerDown, [&](PointerEventData& d) {
    ++downs;
    for (auto& hit : input->RaycastAll(d.position))
      if (hit.gameObject() != d.pointerCurrentRaycast.gameObject())
        ExecuteEvents::Execute(hit.gameObject(), UiEventType::Submit, d);
  });
  input->InjectTap(Vec2(270, 480));
  StepFrames(1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
  // The button covers x 220 to 320 and y 448 to 512, well away from this point.
  input->InjectTap(Vec2(20, 20));  // nothing below there
  StepFrames(1);
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, ListenersMayRemoveThemselvesAndDestroyTheirWidget) {
  int first = 0, second = 0;
  Image* img = MakeImage(canvas, "Once", Vec2(0), Vec2(100, 100));
  auto* b = img->node()->AddComponent<Button>();
  // Declared before the listener, which captures it by reference: the id is known only once
  // AddListener returns, and is read later, during the click.
  UiAction<>::Id id = 0;
  id = b->onClick.AddListener([&] {
    ++first;
    b->onClick.RemoveListener(id);
  });
  b->onClick.AddListener(
      [&] {
        // Runs in the same click in which the first listener removed itself, so a removal during
        // dispatch must not skip the next listener.
        ++second;
        Node::Destroy(b->node());
      },
      this);
  input->InjectTap(Vec2(270, 480));
  StepFrames(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(scene->FindNode("Once"), nullptr);
  // The node is gone, so the tap finds no button. From here on b must not be used.
  input->InjectTap(Vec2(270, 480));
  StepFrames(1);
  EXPECT_EQ(second, 1);

  // Owner tags remove a caller's listeners in one go; cloned buttons start without listeners.
  Image* other = MakeImage(canvas, "Other", Vec2(0), Vec2(100, 100));
  auto* ob = other->node()->AddComponent<Button>();
  ob->onClick.AddListener([&] { ++first; }, this);
  ob->onClick.AddListener([&] { ++first; }, this);
  // Cloned while the original holds two listeners, so the zero count shows they are not copied.
  Node* copy = scene->Instantiate(*other->node(), canvas);
  EXPECT_EQ(copy->GetComponent<Button>()->onClick.ListenerCount(), 0u);
  EXPECT_EQ(ob->onClick.RemoveListeners(this), 2);
}

}  // namespace
