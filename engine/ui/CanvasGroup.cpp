/*
 * Works out the effective group state of a node by walking from it up to the root, passing over
 * disabled groups. Nothing is cached, so a changed setting counts from the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Fields.h"

namespace eng {

void CanvasGroup::LoadFields(const Fields& f) {
  SetAlpha(f.GetFloat("alpha", alpha_));
  interactable = f.GetBool("interactable", interactable);
  blocksRaycasts = f.GetBool("blocksRaycasts", blocksRaycasts);
  ignoreParentGroups = f.GetBool("ignoreParentGroups", ignoreParentGroups);
}

float CanvasGroup::AlphaAt(const Node* node) {
  float a = 1.f;
  for (const Node* n = node; n; n = n->parent()) {
    // The tag spares a component lookup on nodes without a group.
    if (!(n->tags() & kNodeTagCanvasGroup)) continue;
    const CanvasGroup* g = n->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    // Two nested groups at 0.5 give 0.25. A group's own alpha is applied before ignoreParentGroups
    // ends the walk.
    a *= g->alpha_;
    if (g->ignoreParentGroups) break;
  }
  return a;
}

bool CanvasGroup::InteractableAt(const Node* node) {
  for (const Node* n = node; n; n = n->parent()) {
    if (!(n->tags() & kNodeTagCanvasGroup)) continue;
    const CanvasGroup* g = n->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    // Tested before ignoreParentGroups, which shields a group from its parents but not from its
    // own setting.
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* node) {
  for (const Node* n = node; n; n = n->parent()) {
    if (!(n->tags() & kNodeTagCanvasGroup)) continue;
    const CanvasGroup* g = n->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->blocksRaycasts) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace eng
