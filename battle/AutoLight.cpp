/*
 * Moves a pooled node from one point to another at the height upoffset, ignoring the y of both
 * points, while its particle systems play; when the tween completes, it stops them and recycles
 * the node.
 */
#include "battle/AutoLight.h"

#include "base/ObjectPool.h"
#include "battle/BattleLinks.h"
#include "engine/anim/ParticleFx.h"
#include "engine/core/Node.h"
#include "engine/tween/Tw.h"

void AutoLight::Awake() { particleSystems = node()->GetComponentsInChildren<eng::ParticleFx>(true); }

void AutoLight::OnStart(const eng::Vec3& StartPos, const eng::Vec3& EndPos, float time, float upoffset) {
  node()->SetPosition(eng::Vec3(StartPos.x, upoffset, StartPos.z));
  for (auto* fx : particleSystems) fx->Play();
  eng::Tw::Move(node(), eng::Vec3(EndPos.x, upoffset, EndPos.z), time).OnComplete([this] { OnEnd(); });
}

void AutoLight::OnEnd() {
  for (auto* fx : particleSystems) fx->Stop();
  ObjectPool::Instance()->Recycle(node(), true);
}
