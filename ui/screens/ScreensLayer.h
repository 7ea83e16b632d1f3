#pragma once
// Every window's and panel's component types, and the screens' answers to the battle's and
// progression's seams.
// Called once at start-up (GameLayers::RegisterAll); calling it again changes nothing.
namespace ScreensLayer {
void Register();
}  // namespace ScreensLayer
