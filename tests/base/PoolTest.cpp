/*
 * Checks how the object pool hands out, takes back and forgets two kinds of things: node clones
 * made from prefab templates, and shared plain objects. Templates are remembered in GODic under
 * their bare name, waiting clones in poolDic under the clone's name, and waiting plain objects in
 * allPoolDic under the name they were requested with. The fixture points resource loading at the
 * test data and puts the old root back afterwards. Clones carry a PrefabProbe whose text tells
 * which template they were made from.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "base/ObjectPool.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/Registry.h"
#include "support/Fixture.h"
#include "support/PrefabProbe.h"

using namespace eng;

namespace {

using fgtest::PrefabProbe;

class PoolTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Registered before any template is loaded, so that prefab data can carry the probe; Marker
    // finds nothing without it.
    eng::ComponentRegistry::Add<PrefabProbe>();
    // Must be read before UseRoot replaces it, since TearDown restores this value.
    oldRoot = Resources::Root();
    UseRoot(std::string(FG_ASSET_DIR) + "/../tests/data");
    pool = ObjectPool::Instance();
    pool->Init();
    holder = scene->CreateNode("Holder");
  }
  void TearDown() override {
    // Templates cached from the test data would otherwise still answer for the same relative paths
    // once the old root is back.
    Prefabs::ClearCache();
    Resources::SetRoot(oldRoot);
    WorldTest::TearDown();
  }
  // Cache and root change together: prefabs are looked up by a path relative to the root, so a
  // cached one could otherwise come from the previous directory.
  void UseRoot(const std::string& dir) {
    Prefabs::ClearCache();
    Resources::SetRoot(dir);
  }
  // A null node or one without a probe gives an empty text, so a failed clone shows up as a
  // mismatch and not as a crash.
  static std::string Marker(Node* n) {
    auto* p = n ? n->GetComponent<PrefabProbe>() : nullptr;
    return p ? p->text : "";
  }

  std::string oldRoot;
  ObjectPool* pool = nullptr;
  Node* holder = nullptr;
};

TEST_F(PoolTest, CameraIsClonedOnceNamedAndReusedAfterRecycle) {
  // Load from a private copy, then delete it: later clones cannot have come from the file.
  std::string root = TempDir();
  // copy_file does not create missing directories, so the Mold folder has to exist first.
  std::filesystem::create_directories(root + "/Mold");
  std::filesystem::copy_file(std::string(FG_ASSET_DIR) + "/../tests/data/Mold/Camera.json", root + "/Mold/Camera.json");
  UseRoot(root);

  ASSERT_NE(pool->PoolTrans(), nullptr);
  EXPECT_EQ(pool->PoolTrans()->name(), "Pool");
  EXPECT_TRUE(scene->IsRoot(pool->PoolTrans()));

  Node* cam = pool->Get("Camera", holder, true);
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->name(), "Camera(Clone)");
  EXPECT_EQ(cam->parent(), holder);
  EXPECT_TRUE(cam->activeInHierarchy());
  EXPECT_EQ(cam->localPosition(), Vec3(0.f)) << "the template sits at (5, 6, 7)";
  EXPECT_LT(QuatAngle(cam->localRotation(), QuatIdentity()), 1e-3f);
  EXPECT_EQ(Marker(cam), "camera");
  std::filesystem::remove(root + "/Mold/Camera.json");

  EXPECT_EQ(pool->Recycle(cam, true), cam);
  EXPECT_FALSE(cam->activeSelf());
  EXPECT_EQ(cam->parent(), pool->PoolTrans());
  // The waiting list is keyed by the clone's own name, suffix included, while Get is asked for
  // plain "Camera". Indexing a missing key would add an empty list, so a wrong key shows up as
  // size 0.
  ASSERT_EQ(pool->poolDic["Camera(Clone)"].size(), 1u);

  holder->SetLocalPosition({100, 0, 0});
  Node* again = pool->Get("Camera", holder, false);
  EXPECT_EQ(again, cam) << "the recycled clone comes back";
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->parent(), holder);
  EXPECT_TRUE(pool->poolDic["Camera(Clone)"].empty());

  // With the pool empty a new clone is made from the remembered template, not the (gone) file.
  Node* second = pool->Get("Camera", false);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, cam);
  EXPECT_EQ(second->parent(), pool->PoolTrans()) << "no parent given: under the pool root";
  EXPECT_EQ(second->localPosition(), Vec3(5, 6, 7)) << "no reset keeps the template's place";
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(PoolTest, TemplatesAreSharedByNameAcrossFolders) {
  Node* a = pool->Get("Bullet", "Bullet_2E", holder, true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Marker(a), "from Bullet");
  EXPECT_EQ(a->name(), "Bullet_2E(Clone)");
  // The lookup uses the name alone, so the folder "Other" has no effect once Bullet_2E is in
  // GODic.
  Node* b = pool->Get("Other", "Bullet_2E", true);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Marker(b), "from Bullet") << "the first template loaded under the name serves every folder";
  EXPECT_EQ(pool->GODic.size(), 1u);
  // Compares pointers: the pool holds the very template that the prefab cache returns, not a
  // second copy.
  EXPECT_EQ(pool->GODic["Bullet_2E"].get(), Prefabs::Load("Mold/Bullet/Bullet_2E"));
}

TEST_F(PoolTest, RecycledClonesComeBackOldestFirst) {
  // Made in the order a, b, c but given back as b, a, c, so the order in which they return can
  // only come from recycling.
  Node* a = pool->GetGO("Bullet", "Bullet_2E", holder, false);
  Node* b = pool->GetGO("Bullet", "Bullet_2E", holder, false);
  Node* c = pool->GetGO("Bullet", "Bullet_2E", holder, false);
  pool->Recycle(b, false);
  pool->Recycle(a, false);
  pool->Recycle(c, false);
  EXPECT_EQ(b->parent(), holder) << "without the reset flag a clone stays where it was";
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool->Get("Bullet", "Bullet_2E", holder, false), b);
  EXPECT_EQ(pool->Get("Bullet", "Bullet_2E", holder, false), a);
  EXPECT_EQ(pool->Get("Bullet", "Bullet_2E", holder, false), c);

  // Taking and giving back in turns, past the room the waiting list had: still oldest first.
  std::vector<Node*> out;
  for (int i = 0; i < 9; ++i) out.push_back(pool->Get("Bullet", "Bullet_2E", holder, false));
  // A model of the expected queue: give appends to it as it recycles, and take compares each clone
  // from the pool with its front.
  std::deque<Node*> waiting;
  auto give = [&](size_t n) {
    for (; n > 0 && !out.empty(); --n) {
      pool->Recycle(out.back(), false);
      waiting.push_back(out.back());
      out.pop_back();
    }
  };
  auto take = [&](size_t n) {
    for (; n > 0; --n) {
      Node* got = pool->Get("Bullet", "Bullet_2E", holder, false);
      // A failed ASSERT leaves only this lambda, not the test. The caller must not take more than
      // are waiting, because front() on an empty deque is undefined.
      ASSERT_EQ(got, waiting.front());
      waiting.pop_front();
      out.push_back(got);
    }
  };
  // Waiting counts after each step are 3, 1, 7, 3 and 8, with 1 clone still out; the last take
  // empties the queue and brings all 9 back.
  give(3);
  take(2);
  give(6);
  take(4);
  give(5);
  EXPECT_EQ(pool->poolDic["Bullet_2E(Clone)"].size(), waiting.size());
  take(waiting.size());
  EXPECT_EQ(out.size(), 9u);
}

TEST_F(PoolTest, DestroyedClonesMissingTemplatesAndClear) {
  ExpectErrors({"Failed Load_UIMold from Mold/Fx/Nope"});
  Node* a = pool->Get("Bullet", "Bullet_2E", holder, false);
  Node* b = pool->Get("Bullet", "Bullet_2E", holder, false);
  pool->Recycle(a, true);
  pool->Recycle(b, true);
  // a was recycled first and so stands at the head of the queue. The next Get has to pass over the
  // dead entry and return b.
  Node::DestroyImmediate(a);  // destroyed by someone else while pooled
  EXPECT_EQ(pool->Get("Bullet", "Bullet_2E", holder, false), b);

  EXPECT_EQ(pool->Get("Fx", "Nope", holder, true), nullptr);
  EXPECT_TRUE(log->ContainsAt(LogLevel::Error, "Failed Load_UIMold from Mold/Fx/Nope"));

  // b goes back in so that Clear has a waiting clone to drop. The later Get then makes a different
  // one and loads the template again.
  pool->Recycle(b, true);
  pool->Clear();
  EXPECT_TRUE(pool->poolDic.empty());
  EXPECT_TRUE(pool->GODic.empty());
  EXPECT_TRUE(b->IsAlive()) << "Clear forgets objects without destroying them";
  Node* fresh = pool->Get("Bullet", "Bullet_2E", holder, false);
  EXPECT_NE(fresh, b);
  EXPECT_EQ(pool->GODic.size(), 1u);
}

// Plain objects: reused oldest first under the name they were handed out with, made from
// (path, name) when they can be, kept apart by type, and forgotten by Clear.
struct Payload {
  Payload() = default;
  Payload(const std::string& p, const std::string& n) : from(p + "/" + n) {}
  std::string from;
  int uses = 0;
};
// Has no constructor taking two strings, so the pool has to fall back on the default one.
struct Plain {
  int value = 0;
};

TEST_F(PoolTest, PlainObjectsAreReusedByNameOldestFirst) {
  auto a = pool->GetObj<Payload>("Data", "Hit");
  auto b = pool->GetObj<Payload>("Data", "Hit");
  EXPECT_EQ(a->from, "Data/Hit");
  EXPECT_NE(a, b);
  a->uses = 1;
  pool->RecycleObj(b);
  pool->RecycleObj(a);
  ASSERT_EQ(pool->allPoolDic["Hit"].size(), 2u);
  // The path matters only when an object is made; on reuse "Other" is ignored, and b returns first
  // because it was recycled first.
  EXPECT_EQ(pool->GetObj<Payload>("Other", "Hit"), b);  // by name alone, oldest first
  EXPECT_EQ(pool->GetObj<Payload>("Data", "Hit"), a);
  EXPECT_EQ(a->uses, 1) << "a reused object keeps its state";
  EXPECT_NE(pool->GetObj<Payload>("Data", "Miss"), a);

  // Another type under the same name passes over it; a default-made type is made so.
  auto p = pool->GetObj<Plain>("", "Hit");
  // With only the Payload a waiting, a request for Plain makes q. After p is recycled the list
  // holds a and p, and each request takes the first entry of its own type.
  pool->RecycleObj(a);
  auto q = pool->GetObj<Plain>("", "Hit");
  EXPECT_NE(q, p);
  pool->RecycleObj(p);
  EXPECT_EQ(pool->GetObj<Payload>("", "Hit"), a);
  EXPECT_EQ(pool->GetObj<Plain>("", "Hit"), p);

  // Twice recycled, or never handed out: stored once, or not at all, with a warning.
  pool->RecycleObj(p);
  // The first call stored p, so this one and the unknown object below each add a warning: two
  // warnings, one stored entry.
  pool->RecycleObj(p);
  pool->RecycleObj(std::make_shared<Plain>());
  EXPECT_EQ(pool->allPoolDic["Hit"].size(), 1u);
  EXPECT_EQ(log->Count("RecycleObj: the object did not come from the pool"), 2);

  pool->Clear();
  EXPECT_TRUE(pool->allPoolDic.empty());
  EXPECT_NE(pool->GetObj<Plain>("", "Hit"), p);
}

}  // namespace
