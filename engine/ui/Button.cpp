/*
 * Tracks pointer state from UI events, turns left clicks and Submit into onClick, and colours a
 * graphic to match. Events only change the pressed and inside flags; ApplyTint derives the colour
 * from them afresh each time. Update repeats that derivation because a CanvasGroup above can
 * change interactability without telling the button.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiUtil.h"

namespace eng {

void Button::SetInteractable(bool on) {
  interactable_ = on;
  // Forgetting the press keeps the button from looking pressed if it is made interactable again
  // before the pointer is released.
  if (!on) pointerDown_ = false;
  ApplyTint();
}

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(node()); }

Graphic* Button::targetGraphic() const {
  if (Graphic* g = target_.get()) return g;
  if (!node()) return nullptr;
  Graphic* g = found_.graphic.get();
  // A search that found nothing is remembered too, which is why valid is separate from the
  // pointer. The search runs again once the component list's version changes or the cached graphic
  // is about to be destroyed.
  if (!found_.valid || found_.version != node()->componentsVersion() || (g && g->destroyPending())) {
    g = node()->GetComponent<Graphic>();
    found_.graphic.reset(g);
    found_.version = node()->componentsVersion();
    found_.valid = true;
  }
  return g;
}

void Button::SetTargetGraphic(Graphic* g) {
  target_.reset(g);
  ApplyTint();
}

namespace {
std::function<void()>& AnyClick() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void Button::SetOnAnyClick(std::function<void()> hook) { AnyClick() = std::move(hook); }

void Button::Click() {
  // The check is made here, so pointer clicks, Submit and calls from code all obey it.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (AnyClick()) AnyClick()();
  onClick.Invoke();
}

bool Button::HandlesUiEvent(UiEventType t) const {
  switch (t) {
    case UiEventType::PointerDown:
    case UiEventType::PointerUp:
    case UiEventType::PointerClick:
    case UiEventType::PointerEnter:
    case UiEventType::PointerExit:
    case UiEventType::Submit: return true;
    default: return false;
  }
}

void Button::OnUiEvent(UiEventType t, PointerEventData& data) {
  switch (t) {
    case UiEventType::PointerDown:
      if (data.button == PointerButton::Left && IsInteractable()) pointerDown_ = true;
      break;
    case UiEventType::PointerUp:
      // Release clears the flag even when the button is no longer interactable, so a press cannot
      // stick.
      if (data.button == PointerButton::Left) pointerDown_ = false;
      break;
    case UiEventType::PointerEnter: pointerInside_ = true; break;
    case UiEventType::PointerExit: pointerInside_ = false; break;
    case UiEventType::PointerClick:
      if (data.button == PointerButton::Left) Click();
      break;
    case UiEventType::Submit: Click(); break;
    default: break;
  }
  ApplyTint();
}

void Button::ApplyTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // White is also set without a transition, which removes a tint left from before the mode was
    // changed.
    g->SetTint(Color::White());
    return;
  }
  // The order matters: disabled wins over everything. A press dragged off the button falls through
  // to normal, and dragging back inside shows pressed again, since pointerDown_ survives the exit.
  if (!IsInteractable())
    g->SetTint(disabledColor);
  else if (pointerDown_ && pointerInside_)
    g->SetTint(pressedColor);
  else if (pointerInside_ && !pointerDown_)
    g->SetTint(highlightedColor);
  else
    g->SetTint(normalColor);
}

void Button::Update() {
  // The tint is only ever seen in a drawn frame; it catches up on the first frame drawn.
  if (!Screen::neverDrawn()) ApplyTint();
}

void Button::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
  if (Graphic* g = targetGraphic()) g->SetTint(Color::White());
}

void Button::LoadFields(const Fields& f) {
  // Each current value is the fallback for its field. The member is set directly, without tinting;
  // Update applies the colours later.
  interactable_ = f.GetBool("interactable", interactable_);
  transition =
      static_cast<Transition>(ReadEnumField(f, "transition", {"None", "ColorTint"}, static_cast<int>(transition)));
  normalColor = ReadColorField(f, "normalColor", normalColor);
  highlightedColor = ReadColorField(f, "highlightedColor", highlightedColor);
  pressedColor = ReadColorField(f, "pressedColor", pressedColor);
  disabledColor = ReadColorField(f, "disabledColor", disabledColor);
}

void Button::OnCloned(const Node* sourceRoot, Node* cloneRoot) {
  Graphic* g = target_.get();
  if (!g || !g->node()) return;
  Node* mapped = RemapClonedRef(g->node(), sourceRoot, cloneRoot);
  if (mapped == g->node()) return;  // outside the cloned tree: keep it
  // The clone must not keep tinting the source's graphic. With no counterpart the target stays
  // empty, and targetGraphic falls back to searching the button's own node.
  target_.reset(nullptr);
  if (!mapped) return;
  // The same component slot on the mapped node.
  const auto& src = g->node()->components();
  for (size_t i = 0; i < src.size() && i < mapped->components().size(); ++i)
    if (src[i].get() == g) target_.reset(dynamic_cast<Graphic*>(mapped->components()[i].get()));
}

}  // namespace eng
