// A clone carries every value its template was given (the settings struct of each component is
// copied whole), and none of the template's running state.
#include <gtest/gtest.h>

#include "battle/AutoRec.h"
#include "battle/BulletControl.h"
#include "battle/EnemyControl.h"
#include "battle/EnemyView.h"
#include "battle/RoadControl.h"
#include "battle/ShotControl.h"
#include "engine/core/Node.h"
#include "support/Fixture.h"

namespace {

// Each case goes through Cloned, which returns the template's component first and the clone's
// second, so a test can compare the two directly.
class CloneSettingsTest : public fgtest::WorldTest {
 protected:
  // A template node carrying T, changed by `set`, cloned; the clone's T.
  template <class T, class Set>
  std::pair<T*, T*> Cloned(Set set) {
    eng::Node* tmpl = scene->CreateNode("Template");
    T* original = tmpl->AddComponent<T>();
    set(*original);
    eng::Node* copy = scene->Instantiate(*tmpl, nullptr);
    // A failed clone comes back as null in the second place, which is why each block checks it
    // before reading.
    return {original, copy ? copy->GetComponent<T>() : nullptr};
  }
};

TEST_F(CloneSettingsTest, EveryTemplateValueReachesTheClone) {
  {
    auto [a, b] = Cloned<RoadControl>([](RoadControl& r) {
      r.bh = 7, r.level = 2, r.RoadLvMax = 20, r.maxTime = 4.f, r.maxTimeInit = 6.f, r.minTimeInit = 1.5f,
      r.speed = 2.f, r.StartPosOffset = 9.f;
      // IsBattle lies outside the settings struct, so it is set here to prove that it does not
      // travel with the copy.
      r.IsBattle = true;
    });
    // A fatal check returns from the whole test, so a missing clone here also skips the component
    // blocks that follow.
    ASSERT_NE(b, nullptr);
    // The casts narrow both components to their settings base, so running state takes no part in
    // the comparison.
    EXPECT_TRUE(static_cast<RoadControlSettings&>(*a) == static_cast<RoadControlSettings&>(*b));
    EXPECT_FALSE(b->IsBattle) << "running state stays with the template";
  }
  {
    auto [a, b] = Cloned<EnemyControl>([](EnemyControl& e) {
      // The path list is a vector, so equality here also covers its contents.
      e.maxTime = 3.f, e.wallOffset = 0.5f, e.wallYOffset = 2.f, e.WeaponPaths = {"Body/Gun"};
    });
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(static_cast<EnemyControlSettings&>(*a) == static_cast<EnemyControlSettings&>(*b));
  }
  {
    auto [a, b] =
        Cloned<BulletControl>([](BulletControl& c) { c.maxTimeInit = 2.f, c.Initspeed = 3.f, c.Hight = 7.f; });
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(static_cast<BulletControlSettings&>(*a) == static_cast<BulletControlSettings&>(*b));
  }
  {
    auto [a, b] = Cloned<ShotControl>([](ShotControl& s) { s.bh = 3, s.LookTime = 0.25f, s.BulletMax = 2; });
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(static_cast<ShotControlSettings&>(*a) == static_cast<ShotControlSettings&>(*b));
  }
  {
    auto [a, b] = Cloned<EnemyView>([](EnemyView& v) { v.maxTime = 5.f, v.WeaponPaths = {"A", "B"}; });
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(static_cast<EnemyViewSettings&>(*a) == static_cast<EnemyViewSettings&>(*b));
  }
  {
    auto [a, b] = Cloned<AutoRec>([](AutoRec& r) { r.time = 2.5f; });
    ASSERT_NE(b, nullptr);
    // AutoRec's one changed value is compared directly, without a settings cast.
    EXPECT_EQ(b->time, 2.5f);
  }
}

}  // namespace
