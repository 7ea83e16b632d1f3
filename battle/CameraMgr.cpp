#include "battle/CameraMgr.h"

#include "base/CurrentWorld.h"
#include "base/ObjectPool.h"
#include "battle/BattleLinks.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

void CameraMgr::Init() {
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
  camera = CameraTrans->GetComponentByName("Camera");
  if (!camera) {
    CameraTrans->Visit([this](eng::Node& n) {
      if (!camera) camera = n.GetComponentByName("Camera");
    });
  }
}

void CameraMgr::Clear() {
  if (eng::Node* f = F.get()) f->SetLocalRotation(eng::QuatIdentity());
  if (CameraTrans) ObjectPool::Instance()->Recycle(CameraTrans, true);
  CameraTrans = nullptr;
  camera = nullptr;
}
