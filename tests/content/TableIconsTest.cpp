#include <gtest/gtest.h>

#include "engine/assets/SpriteAtlas.h"
#include "refdata/RefCEO.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefTipGuide.h"
#include "refdata/RefUpgrade.h"
#include "support/Fixture.h"

namespace {

class TableIconsTest : public fgtest::WorldTest {};

// Every picture a table row names must exist in the atlas the windows load it from.
TEST_F(TableIconsTest, EveryIconNamedByATableExists) {
  RefDataMgr::Instance()->InitBasic();
  std::vector<std::string> names;
  for (auto* r : RefCEO::cacheMap.Values()) names.push_back(r->Icon);
  for (auto* r : RefUpgrade::cacheMap.Values()) names.push_back(r->Icon);
  for (auto* r : RefTipGuide::cacheMap.Values()) names.push_back(r->IconStr);
  ASSERT_FALSE(names.empty());
  for (auto& n : names) EXPECT_NE(eng::SpriteAtlas::Load("UI", n), nullptr) << n;
}

}  // namespace
