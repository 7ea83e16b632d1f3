#pragma once
// The ads-and-analytics bundle's component types.
// Called once at start-up (GameLayers::RegisterAll); calling it again changes nothing.
namespace SdkLayer {
void Register();
}  // namespace SdkLayer
