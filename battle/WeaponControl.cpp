/*
 * Shows and arms one turret model out of a floor's set, picked by the floor's level. OnStart comes
 * first: it fills Models and shotControls in child order, so one index means the same model in
 * both. SetView and GetNowShot then ask CulMgr for that index afresh, so a level change takes
 * effect at the next call.
 */
#include "battle/WeaponControl.h"

#include "battle/CulMgr.h"
#include "battle/RoadControl.h"
#include "battle/ShotControl.h"
#include "engine/core/Node.h"

void WeaponControl::OnStart(RoadControl* _roadControl) {
  roadControl = _roadControl;
  Models.clear();
  shotControls.clear();
  for (const auto& child : node()->children()) {
    Models.push_back(child.get());
    shotControls.push_back(child->GetComponent<ShotControl>());
  }
  for (size_t i = 0; i < shotControls.size(); ++i)
    if (shotControls[i]) shotControls[i]->OnStart(static_cast<int>(i), _roadControl);
}

void WeaponControl::SetView() {
  if (!roadControl) return;
  const CulMgr* cul = CulMgr::Instance();
  int m = cul->RoadLv2WeaponLx(roadControl->RoadLV());
  int w = cul->RoadLv2WeaponLv(roadControl->RoadLV());
  for (size_t i = 0; i < shotControls.size() && i < 5; ++i) {
    ShotControl* shot = shotControls[i];
    if (static_cast<int>(i) == m) {
      if (shot) shot->StartBattle();
      Models[i]->SetActive(true);
    } else {
      if (shot) shot->Clear();
      Models[i]->SetActive(false);
    }
  }
  if (ShotControl* now = GetNowShot()) now->SetView(w);
}

ShotControl* WeaponControl::GetNowShot() const {
  if (!roadControl) return nullptr;
  int m = CulMgr::Instance()->RoadLv2WeaponLx(roadControl->RoadLV());
  // An index outside the list gives nullptr, and so does a child without a ShotControl, whose slot
  // is kept empty.
  return m >= 0 && static_cast<size_t>(m) < shotControls.size() ? shotControls[m] : nullptr;
}

void WeaponControl::Clear() {
  Models.clear();
  for (ShotControl* shot : shotControls)
    if (shot) shot->Clear();
  shotControls.clear();
}
