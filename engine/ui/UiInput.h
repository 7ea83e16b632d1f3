#pragma once
// Pointer input for the UI of one scene. The platform (mouse as touch) and scripted input both
// queue pointer events here with InjectPointer; at the start of each frame (the scene's input
// phase) the queue is handled in order:
//   press    -> PointerDown to the topmost hit element's handler (bubbling up the hierarchy);
//               the drag handler above the hit gets InitializePotentialDrag
//   move     -> PointerEnter / PointerExit as the element under the pointer changes; once the
//               pointer has moved dragThreshold pixels from the press, BeginDrag and then Drag
//               to the drag handler (a press handler that is not the drag handler gets its
//               PointerUp then and loses the click)
//   release  -> PointerUp to the pressed handler, PointerClick to it when the release is still
//               over it, else Drop to what is under the pointer; EndDrag to the drag handler
// RaycastAll lists every raycast-target image and text under a screen point, front to back, over
// screen-space canvases (by sorting order, then hierarchy) and world-space canvases (hit through
// their camera's ray, nearest first).
// Screen positions are window pixels, origin top-left, y down.
#include <deque>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/UiEvents.h"

namespace eng {

enum class PointerPhase { Down, Move, Up, Scroll, Cancel };

class UiInput : public SceneSystem {
 public:
  explicit UiInput(Scene& scene);
  ~UiInput() override;
  UiInput(const UiInput&) = delete;
  UiInput& operator=(const UiInput&) = delete;

  // The input of the current scene / of a scene (nullptr when none was made for it).
  static UiInput* Current();
  static UiInput* For(const Scene* scene);

  Scene& scene() const { return *scene_; }

  // Queues a pointer event, handled at the start of the frame that comes framesLater frames
  // after the next one (0: the next frame).
  void InjectPointer(PointerPhase phase, Vec2 screenPos, PointerButton button = PointerButton::Left,
                     int framesLater = 0);
  void InjectScroll(Vec2 screenPos, Vec2 delta, int framesLater = 0);
  // A press and release at one point, handled in the next frame.
  void InjectTap(Vec2 screenPos);
  // A tap at the centre of a UI node as it is on screen now (whatever lies on top of it gets the
  // tap, as with a finger); false when the node is not on a canvas or not in front of the camera.
  bool InjectTap(const Node* node);
  // A press at `from`, `steps` moves spread one per frame toward `to`, and the release on the
  // frame after the last move: a drag as a finger makes it.
  void InjectDrag(Vec2 from, Vec2 to, int steps = 8);
  // Handles the events that are due now; the scene calls it in its input phase.
  void ProcessQueue();
  size_t pendingCount() const { return queue_.size(); }

  std::vector<RaycastHit> RaycastAll(Vec2 screenPos);
  // The front hit; an invalid hit when nothing is there.
  RaycastHit RaycastTop(Vec2 screenPos);

  bool IsPointerDown() const { return pressed_; }
  const PointerEventData& pointerData() const { return data_; }
  // Pixels the pointer must travel from the press before a drag begins.
  float dragThreshold = 10.f;

  void OnInput() override { ProcessQueue(); }

 private:
  struct Pending {
    PointerPhase phase;
    Vec2 position;
    PointerButton button;
    Vec2 scroll;
    int64_t dueFrame;
  };
  void Handle(const Pending& e);
  void Press(Vec2 pos, PointerButton button);
  void Move(Vec2 pos);
  void Release(Vec2 pos, bool cancel);
  void Scroll(Vec2 pos, Vec2 delta);
  Node* UpdateCurrent(Vec2 pos);
  void EnterExit(Node* newEnter);
  void Layout();

  Scene* scene_;
  std::deque<Pending> queue_;
  int64_t frame_ = 0;
  PointerEventData data_;
  bool pressed_ = false;
};

}  // namespace eng
