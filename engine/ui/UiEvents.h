#pragma once
// Pointer events of the UI: the event kinds, the data every handler receives, the interface a
// widget implements to receive them, and the helpers that deliver one event to a node.
//
// Positions are screen pixels with the origin at the top-left of the window and y growing
// downward (the platform's convention), whatever the UI scale.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Node;
class Graphic;
class Canvas;

enum class UiEventType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Drop,
  Scroll,
  Submit,
  Cancel,
};
constexpr int kUiEventTypeCount = 13;

const char* UiEventTypeName(UiEventType type);
// Accepts the names above ("PointerDown", "Drag", ...); false when unknown.
bool ParseUiEventType(std::string_view name, UiEventType& out);

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One UI element under a screen point.
struct RaycastHit {
  Weak<Node> node;        // the node of the hit graphic
  Weak<Graphic> graphic;  // the image or text that was hit
  Weak<Canvas> canvas;    // its root canvas
  Vec2 screenPosition{0.f};
  Vec3 worldPosition{0.f};
  // Distance along the camera ray for world-space canvases, 0 for screen-space ones.
  float distance = 0.f;
  bool worldSpace = false;
  int sortingOrder = 0;
  // Position in its canvas's draw order (higher is drawn later, i.e. in front).
  int depth = 0;

  Node* gameObject() const { return node.get(); }
  bool IsValid() const { return node.get() != nullptr; }
};

struct PointerEventData {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vec2 position{0.f};       // current pointer position, screen pixels
  Vec2 delta{0.f};          // movement since the previous event of this pointer
  Vec2 pressPosition{0.f};  // where the press began
  Vec2 scrollDelta{0.f};    // wheel movement for Scroll events (y > 0: away from the user)
  double clickTime = 0.0;   // unscaled time of the last click
  int clickCount = 0;
  bool dragging = false;
  bool eligibleForClick = false;
  // Handlers of InitializePotentialDrag may clear it to start dragging at the first movement.
  bool useDragThreshold = true;
  bool used = false;

  Weak<Node> pointerEnter;     // the node the pointer is over (the topmost hit)
  Weak<Node> pointerPress;     // the node that received PointerDown (or will receive the click)
  Weak<Node> rawPointerPress;  // the node that was hit at the press, handler or not
  Weak<Node> lastPress;
  Weak<Node> pointerDrag;  // the node that receives the drag
  RaycastHit pointerCurrentRaycast;
  RaycastHit pointerPressRaycast;
  std::vector<Weak<Node>> hovered;  // every node that got PointerEnter and no PointerExit yet

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }
};

// Implemented by widgets (next to eng::Component) that react to UI events.
class UiEventHandler {
 public:
  virtual ~UiEventHandler() = default;
  virtual bool HandlesUiEvent(UiEventType type) const = 0;
  virtual void OnUiEvent(UiEventType type, PointerEventData& data) = 0;
};

}  // namespace eng
