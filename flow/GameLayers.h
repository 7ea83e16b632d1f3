#pragma once
// Start-up registration of every layer, bottom to top: each layer's component types (so that
// prefabs can name them) and each layer's answers to the seams of the layers below it.
namespace GameLayers {

// Idempotent: the game, the runner, the simulator and every test program call it once at start.
void RegisterAll();

}  // namespace GameLayers
