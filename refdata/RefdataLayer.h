#pragma once
// The table layer: fills the unit-suffix seam of the number display with the units table.
// Called once at start-up (GameLayers::RegisterAll); calling it again changes nothing.
namespace RefdataLayer {
void Register();
}  // namespace RefdataLayer
