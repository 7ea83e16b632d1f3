#include "ui/screens/AdReadyCover.h"

#include "base/Util.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "sdk/AdManager.h"

void AdReadyCover::LoadFields(const eng::Fields& f) { cover = f.GetString("cover", cover); }

void AdReadyCover::Update() {
  // Without the ad service (a test of the screens alone) there is nothing to wait for.
  const bool ready = !AdManager::HasInstance() || AdManager::Instance()->IsRewardADReady();
  Util::SetActive(node()->Find(cover), !ready);
}
