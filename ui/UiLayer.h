#pragma once
// The window framework's component types.
// Called once at start-up (GameLayers::RegisterAll); calling it again changes nothing.
namespace UiLayer {
void Register();
}  // namespace UiLayer
