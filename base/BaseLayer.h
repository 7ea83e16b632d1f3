#pragma once
// The base layer's component types.
// Called once at start-up (GameLayers::RegisterAll); calling it again changes nothing.
namespace BaseLayer {
void Register();
}  // namespace BaseLayer
