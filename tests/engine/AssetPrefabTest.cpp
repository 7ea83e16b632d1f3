#include <gtest/gtest.h>

#include "engine/assets/JsonFields.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/Registry.h"
#include "support/Fixture.h"

using namespace eng;

namespace {

struct PrefabProbe : ComponentT<PrefabProbe> {
  std::string text;
  int64_t count = 0;
  float speed = 0.f;
  bool flag = false;
  Vec3 offset{0.f};
  std::vector<std::string> tags;
  size_t childrenSeenAtLoad = 0;
  bool awoken = false;

  void LoadFields(const Fields& f) override {
    text = f.GetString("text", text);
    count = f.GetInt("count", count);
    speed = f.GetFloat("speed", speed);
    flag = f.GetBool("flag", flag);
    offset = f.GetVec3("offset", offset);
    tags = f.GetStrings("tags");
    childrenSeenAtLoad = node()->childCount();
  }
  void Awake() override { awoken = true; }
};

PrefabProbe* Probe(const Node* n, size_t nth = 0) {
  if (!n) return nullptr;
  size_t seen = 0;
  for (auto& c : n->components())
    if (auto* p = dynamic_cast<PrefabProbe*>(c.get()); p && seen++ == nth) return p;
  return nullptr;
}

bool Near(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-4f; }

class AssetPrefabTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::ComponentRegistry::Add<PrefabProbe>();
    oldRoot = Resources::Root();
    Resources::SetRoot(std::string(FG_ASSET_DIR) + "/../tests/data");
    Prefabs::ClearCache();
  }
  void TearDown() override {
    Prefabs::ClearCache();
    Resources::SetRoot(oldRoot);
    WorldTest::TearDown();
  }
  std::string oldRoot;
};

TEST_F(AssetPrefabTest, TemplateCarriesTransformsFieldsAndStaysDetached) {
  Node* floor = Prefabs::Load("Mold/Test/Floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(Prefabs::Load("Mold/Test/Floor"), floor) << "a template is loaded once and cached";

  EXPECT_EQ(floor->name(), "Floor");
  EXPECT_TRUE(Near(floor->localPosition(), {0, 1, 0}));
  EXPECT_EQ(floor->layer(), 3);
  EXPECT_EQ(floor->scene(), nullptr);
  PrefabProbe* p = Probe(floor);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->text, "floor");
  EXPECT_EQ(p->count, 1);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_TRUE(Near(p->offset, {1, 2, 3}));
  EXPECT_EQ(p->tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p->childrenSeenAtLoad, 2u) << "fields are read once the whole tree exists";
  EXPECT_FALSE(p->awoken) << "no hooks run on a template";

  Node* door = floor->Find("Door");
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(door->activeSelf());
  EXPECT_TRUE(Near(door->localScale(), {2, 2, 2}));
  ASSERT_NE(Probe(door, 1), nullptr);
  EXPECT_EQ(Probe(door, 1)->text, "second");
  EXPECT_FALSE(Probe(door, 1)->enabled());
  EXPECT_TRUE(Near(floor->Find("Label")->localEulerAngles(), {0, 90, 0}));

  // A clone in the scene is a live object; the template is untouched.
  Node* clone = scene->Instantiate(*floor);
  EXPECT_TRUE(Probe(clone)->awoken);
  EXPECT_FALSE(Probe(floor)->awoken);
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(AssetPrefabTest, NestedInstancesTakeTheirOverrides) {
  Node* building = Prefabs::Load("Mold/Test/Building");
  ASSERT_NE(building, nullptr);
  ASSERT_EQ(building->childCount(), 3u);
  Node* f0 = building->GetChild(0);
  Node* f1 = building->GetChild(1);
  Node* f2 = building->GetChild(2);
  EXPECT_EQ(f0->name(), "Floor0");
  EXPECT_EQ(f2->name(), "Floor") << "an instance keeps the nested prefab's name unless renamed";
  EXPECT_TRUE(Near(f0->localPosition(), {0, 1, 0})) << "the nested prefab's own transform stays";
  EXPECT_TRUE(Near(f1->localPosition(), {0, 3, 0}));
  EXPECT_TRUE(Near(f1->localEulerAngles(), {0, 90, 0}));

  // Per-path overrides: node properties, a second component of a type, a merged field.
  EXPECT_FALSE(f0->Find("Door")->activeSelf());
  EXPECT_TRUE(f1->Find("Door")->activeSelf());
  EXPECT_EQ(Probe(f1->Find("Door"), 0)->text, "door");
  EXPECT_EQ(Probe(f1->Find("Door"), 1)->text, "override");
  EXPECT_FALSE(Probe(f1->Find("Door"), 1)->enabled()) << "fields not overridden keep their values";
  ASSERT_NE(f1->Find("Sign"), nullptr);
  EXPECT_EQ(f1->Find("Label"), nullptr);
  EXPECT_EQ(Probe(f1->Find("Sign"))->count, 7);
  EXPECT_EQ(Probe(f1->Find("Sign"))->text, "label");
  ASSERT_EQ(f1->childCount(), 3u);
  EXPECT_EQ(f1->GetChild(2)->name(), "Extra") << "children of an instance come after the prefab's";

  // The overrides went into this building only.
  Node* floor = Prefabs::Load("Mold/Test/Floor");
  EXPECT_FALSE(floor->Find("Door")->activeSelf());
  EXPECT_EQ(Probe(floor->Find("Door"), 1)->text, "second");
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(AssetPrefabTest, ContentErrorsAreLoggedAndSkipOnlyTheFaultyPiece) {
  ExpectErrors({"Prefab Mold/Test/Unknown: unknown component", "Prefab Mold/Test/MissingNested: nested prefab",
                "Prefab Mold/Test/BadOverride: override on node", "Prefab Mold/Test/Broken: invalid JSON: [json."});
  // Unknown component type: named with the prefab's path; the rest of the prefab loads.
  Node* unknown = Prefabs::Load("Mold/Test/Unknown");
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(log->ContainsAt(LogLevel::Error,
                              "Prefab Mold/Test/Unknown: unknown component type 'NoSuchComponent' on node 'Unknown' "
                              "(skipped)"));
  ASSERT_EQ(unknown->components().size(), 1u);
  EXPECT_EQ(Probe(unknown)->text, "kept");
  EXPECT_NE(unknown->Find("Child"), nullptr);

  // A missing nested prefab drops that node only.
  log->Clear();
  Node* missing = Prefabs::Load("Mold/Test/MissingNested");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(log->ContainsPart("nested prefab 'Mold/Test/Nope' not found (node 'MissingNested/Gone' skipped)"));
  ASSERT_EQ(missing->childCount(), 1u);
  EXPECT_EQ(missing->GetChild(0)->name(), "Stays");

  // Overrides that miss their target are reported; the instance loads as it is.
  log->Clear();
  Node* bad = Prefabs::Load("Mold/Test/BadOverride");
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(log->ContainsPart("path 'Nowhere' not found in nested prefab 'Mold/Test/Floor'"));
  EXPECT_TRUE(log->ContainsPart("no component 'Missing' at 'Door'"));
  EXPECT_NE(bad->Find("Floor/Door"), nullptr);

  // Broken JSON: no template, and a line that says where.
  log->Clear();
  EXPECT_EQ(Prefabs::Load("Mold/Test/Broken"), nullptr);
  EXPECT_TRUE(log->ContainsPart("Prefab Mold/Test/Broken: invalid JSON"));

  // A missing file is the caller's to report.
  log->Clear();
  EXPECT_EQ(Prefabs::Load("Mold/Test/DoesNotExist"), nullptr);
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(AssetPrefabTest, CyclesFailWithTheChainNamed) {
  ExpectErrors({"Prefab cycle: Mold/Test/CycleA -> Mold/Test/", "Prefab cycle: Mold/Test/CycleB -> Mold/Test/",
                "Prefab Mold/Test/UsesCycle: nested prefab", "Prefab inline: nested prefab"});
  EXPECT_EQ(Prefabs::Load("Mold/Test/CycleA"), nullptr);
  EXPECT_TRUE(
      log->ContainsAt(LogLevel::Error, "Prefab cycle: Mold/Test/CycleA -> Mold/Test/CycleB -> Mold/Test/CycleA"));
  EXPECT_EQ(Prefabs::Load("Mold/Test/CycleB"), nullptr);

  // A prefab outside the cycle that nests it loads without that child.
  log->Clear();
  Node* uses = Prefabs::Load("Mold/Test/UsesCycle");
  ASSERT_NE(uses, nullptr);
  ASSERT_EQ(uses->childCount(), 1u);
  EXPECT_EQ(uses->GetChild(0)->name(), "Fine");
  EXPECT_TRUE(log->ContainsPart("nested prefab 'Mold/Test/CycleA' part of a prefab cycle"));

  // Text built outside any file meets the same guard.
  log->Clear();
  EXPECT_EQ(Prefabs::Build(R"({"children": [{"prefab": "Mold/Test/CycleB"}]})", "inline")->childCount(), 0u);
  EXPECT_TRUE(log->ContainsPart("Prefab cycle"));
}

TEST(AssetJsonFields, TypedReadsFallBackToTheDefault) {
  std::string error;
  auto f = ParseJsonFields(R"({"i": 7.9, "neg": -2.5, "s": "x", "b": "TRUE", "v": {"x": 1, "z": 3},
                              "list": [1, "two", 3], "objs": [{"k": 1}, 5, {"k": 2}], "huge": 1e300})",
                           &error);
  ASSERT_NE(f, nullptr) << error;
  EXPECT_EQ(f->GetInt("i", 0), 7);
  EXPECT_EQ(f->GetInt("neg", 0), -2);
  EXPECT_EQ(f->GetInt("huge", -1), -1);
  EXPECT_EQ(f->GetInt("s", 42), 42);
  EXPECT_EQ(f->GetString("i", "def"), "def");
  EXPECT_TRUE(f->GetBool("b", false));
  EXPECT_EQ(f->GetVec3("v", Vec3(9.f)), Vec3(1, 0, 3));
  EXPECT_EQ(f->GetVec3("s", Vec3(9.f)), Vec3(9.f));
  EXPECT_EQ(f->GetNumbers("list"), (std::vector<double>{1, 3}));
  auto objs = f->GetObjects("objs");
  ASSERT_EQ(objs.size(), 2u);
  EXPECT_EQ(objs[1]->GetInt("k", 0), 2);
  EXPECT_EQ(f->Keys().front(), "i");
  EXPECT_EQ(f->Keys().back(), "huge");

  EXPECT_EQ(ParseJsonFields("[1, 2]", &error), nullptr);
  EXPECT_EQ(ParseJsonFields("{\"a\": ", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
