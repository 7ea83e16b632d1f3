/*
 * Takes the camera from the object pool, hangs it under a holder node and raises it to the viewed
 * floor. Init must come before FrameHeight has anything to move, and Clear hands the camera back.
 * Framing is measured from basePos, so successive heights do not add up.
 */
#include "battle/CameraMgr.h"

#include "base/CurrentWorld.h"
#include "base/ObjectPool.h"
#include "battle/BattleLinks.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tw.h"

void CameraMgr::Init() {
  // The holder is reused while it lives.
  if (!F.get()) {
    if (eng::Scene* scene = eng::Scene::Current()) F.reset(scene->CreateNode(FName));
  }
  level = CurrentWorld::GameLv();
  InitModel();
}

void CameraMgr::InitModel() {
  CameraTrans = ObjectPool::Instance()->GetGO("Camera", "Camera", F.get(), false);
  camera = nullptr;
  if (!CameraTrans) return;
  basePos = CameraTrans->localPosition();
  camera = CameraTrans->GetComponentByName("Camera");
  if (!camera) {
    CameraTrans->Visit([this](eng::Node& n) {
      if (!camera) camera = n.GetComponentByName("Camera");
    });
  }
}

void CameraMgr::Clear() {
  if (eng::Node* f = F.get()) f->SetLocalRotation(eng::QuatIdentity());
  // Stopped before the position is restored, or a running move could overwrite it.
  frameTween_.Kill();
  // Back in the pool as the template made it: the next world frames from there.
  if (CameraTrans) CameraTrans->SetLocalPosition(basePos);
  if (CameraTrans) ObjectPool::Instance()->Recycle(CameraTrans, true);
  CameraTrans = nullptr;
  camera = nullptr;
}

void CameraMgr::FrameHeight(float floorY, float seconds) {
  if (!CameraTrans) return;
  frameTween_.Kill();
  eng::Vec3 to = basePos + eng::Vec3(0.f, floorY, 0.f);
  if (seconds <= 0.f)
    CameraTrans->SetLocalPosition(to);
  else
    frameTween_ = eng::Tw::LocalMove(CameraTrans, to, seconds);
}
