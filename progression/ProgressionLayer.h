#pragma once
// Progression's component types.
// Called once at start-up (GameLayers::RegisterAll); calling it again changes nothing.
namespace ProgressionLayer {
void Register();
}  // namespace ProgressionLayer
