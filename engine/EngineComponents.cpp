/*
 * Hands the engine's twenty component types to ComponentRegistry, one Add call for each, and keeps
 * no state of its own. The type is passed as a template argument alone, which is why the component
 * headers are included here.
 */
#include "engine/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleFx.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBox.h"
#include "engine/render/MeshQuad.h"
#include "engine/render/SpriteBillboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycleList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace eng {

void RegisterEngineComponents() {
  // The list is alphabetical, which makes a missing or doubled entry easy to spot, and no call
  // uses the result of another. A further type needs two edits in this file: its include above and
  // its Add line here.
  ComponentRegistry::Add<Animator>();
  ComponentRegistry::Add<AudioSource>();
  ComponentRegistry::Add<Button>();
  ComponentRegistry::Add<Camera>();
  ComponentRegistry::Add<Canvas>();
  ComponentRegistry::Add<CanvasGroup>();
  ComponentRegistry::Add<CanvasScaler>();
  ComponentRegistry::Add<DirectionalLight>();
  ComponentRegistry::Add<EventTrigger>();
  ComponentRegistry::Add<GridLayoutGroup>();
  ComponentRegistry::Add<Image>();
  ComponentRegistry::Add<MeshBox>();
  ComponentRegistry::Add<MeshQuad>();
  ComponentRegistry::Add<ParticleFx>();
  ComponentRegistry::Add<RectMask>();
  ComponentRegistry::Add<RectTransform>();
  ComponentRegistry::Add<RecycleList>();
  ComponentRegistry::Add<ScrollRect>();
  ComponentRegistry::Add<SpriteBillboard>();
  ComponentRegistry::Add<Text>();
}

}  // namespace eng
