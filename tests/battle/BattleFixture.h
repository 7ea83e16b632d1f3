#pragma once
// A fresh world for battle tests: in-memory store, world 1, the product table's income speeds and
// the shipped balance values.
#include <memory>
#include <vector>

#include "base/CurrentWorld.h"
#include "base/ObjectPool.h"
#include "battle/BattleLinks.h"
#include "battle/CulMgr.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"
#include "flow/LevelMgr.h"
#include "refdata/RefCEO.h"
#include "refdata/RefCEOSkill.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefProduct.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "support/Fixture.h"

namespace fgtest {

// The Speed column of the shipped product table.
inline std::vector<float> ProductSpeeds() {
  return {1.0f,  1.05f, 1.1f, 1.15f, 1.2f, 1.5f, 1.56f, 1.62f, 1.68f, 1.75f, 2.2f, 2.28f, 2.36f,
          2.44f, 2.52f, 3.1f, 3.2f,  3.3f, 3.4f, 3.5f,  4.3f,  4.45f, 4.6f,  4.8f, 5.0f};
}

class BattleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Prefs::SetStore(std::make_shared<eng::MemoryPrefs>());
    // The shipped tables (income speeds, upgrades, CEOs, number units), loaded again whenever one
    // is empty: the economy tests that may run before this one clear the tables they write.
    if (RefProduct::cacheMap.empty() || RefUpgrade::cacheMap.empty() || RefCEO::cacheMap.empty() ||
        RefCEOSkill::cacheMap.empty() || RefUnits::cacheMap.empty())
      RefDataMgr::Instance()->InitBasic();
    ObjectPool::Instance()->Init();
    SetWorld(1);
  }
  void SetWorld(int world) { CurrentWorld::SetGameLv(world); }
  CulMgr* cul() { return CulMgr::Instance(); }
};

}  // namespace fgtest
