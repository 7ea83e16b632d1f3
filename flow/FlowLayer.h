#pragma once
// The start-up component, and the lifecycle's answers to the screens' seam.
// Called once at start-up (GameLayers::RegisterAll); calling it again changes nothing.
namespace FlowLayer {
void Register();
}  // namespace FlowLayer
