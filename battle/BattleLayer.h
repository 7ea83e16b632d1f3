#pragma once
// The battle's component types, and the battle's answers to the progression seam.
// Called once at start-up (GameLayers::RegisterAll); calling it again changes nothing.
namespace BattleLayer {
void Register();
}  // namespace BattleLayer
