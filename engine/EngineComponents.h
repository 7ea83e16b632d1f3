#pragma once
// The engine's own component types: the widgets, meshes, cameras, lights, animators and effects
// that prefabs name.
// Called once at start-up (GameLayers::RegisterAll); calling it again changes nothing.
namespace eng {
void RegisterEngineComponents();
}  // namespace eng
