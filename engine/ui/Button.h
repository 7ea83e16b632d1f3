#pragma once
// A tappable widget: onClick runs when a press is released over the same button (or when it
// receives Submit), while it is interactable and every CanvasGroup above it allows interaction.
// Its target graphic (the Image on its node unless set) is tinted by state: normal, highlighted
// under a hovering mouse, pressed while held, disabled when not interactable.
#include <functional>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/UiAction.h"
#include "engine/ui/UiEvents.h"

namespace eng {

class Graphic;

class Button : public ComponentT<Button>, public UiEventHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };

  UiAction<> onClick;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // interactable and allowed by every canvas group above.
  bool IsInteractable() const;

  Transition transition = Transition::ColorTint;
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);
  bool isPressed() const { return pointerDown_ && pointerInside_; }

  // Clicks from code as a tap would; nothing when not active or not interactable.
  void Click();
  // Runs before every button's onClick (the game's tap sound); empty to remove.
  static void SetOnAnyClick(std::function<void()> hook);

  bool HandlesUiEvent(UiEventType type) const override;
  void OnUiEvent(UiEventType type, PointerEventData& data) override;

  void LoadFields(const Fields& fields) override;
  void OnCloned(const Node* sourceRoot, Node* cloneRoot) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void ApplyTint();

  bool interactable_ = true;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  Weak<Graphic> target_;
  // The graphic found on the node when no target is set, and the version of the node's component
  // list it was found in. A copy starts without it.
  struct FoundGraphic {
    Weak<Graphic> graphic;
    uint32_t version = 0;
    bool valid = false;
    FoundGraphic() = default;
    FoundGraphic(const FoundGraphic&) {}
    FoundGraphic& operator=(const FoundGraphic&) { return *this; }
  };
  mutable FoundGraphic found_;
};

}  // namespace eng
