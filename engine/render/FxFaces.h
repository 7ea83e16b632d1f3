#pragma once
// Effects drawn from their particle stand-ins: an expanding ring on the ground plane, a burst, puff,
// flare or orb facing the camera, sparks as short rays, lightning as a jagged bright line. Each
// grows and fades with its effect's progress.
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace eng {

class Scene;
class ParticleFx;

// Appends the faces of every playing effect of the scene.
void CollectFxFaces(const Scene& scene, const RenderView& view, std::vector<Face3D>& out);
// The faces of one effect (nothing when it is not playing or has no size yet).
void FxFaces(const ParticleFx& fx, const RenderView& view, std::vector<Face3D>& out);

}  // namespace eng
