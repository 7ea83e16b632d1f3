/*
 * Registers the UI root and window settings components with the engine's registry.
 */
#include "ui/UiLayer.h"

#include "engine/core/Registry.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"

void UiLayer::Register() {
  eng::ComponentRegistry::Add<UIRootTwoD>();
  eng::ComponentRegistry::Add<WindowInfo>();
}
