#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "support/Fixture.h"

using namespace eng;

namespace {

struct Probe : ComponentT<Probe> {
  std::vector<std::string>* journal = nullptr;
  std::string tag;
  int updates = 0;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* what) {
    if (journal) journal->push_back(tag + ":" + what);
  }
};

class NodeTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::ComponentRegistry::Add<Probe>();
  }
};

TEST_F(NodeTest, FindByPathAndIndex) {
  Node* root = scene->CreateNode("Win");
  Node* bg = root->CreateChild("Root")->CreateChild("BG");
  Node* close = bg->CreateChild("btnClose");
  bg->CreateChild("other");
  EXPECT_EQ(root->Find("Root/BG/btnClose"), close);
  EXPECT_EQ(root->Find("Root/BG/#0"), close);
  EXPECT_EQ(root->Find("Root/BG/#2"), nullptr);
  EXPECT_EQ(root->Find("Root/Nope"), nullptr);
  EXPECT_EQ(scene->FindPath("Win/Root/BG/btnClose"), close);
  EXPECT_EQ(scene->FindPath("BG/btnClose"), close);
  EXPECT_EQ(close->Path(), "Win/Root/BG/btnClose");
}

TEST_F(NodeTest, SiblingOrder) {
  Node* root = scene->CreateNode("r");
  Node* a = root->CreateChild("a");
  Node* b = root->CreateChild("b");
  Node* c = root->CreateChild("c");
  a->SetAsLastSibling();
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(root->GetChild(2), a);
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), c);
  EXPECT_EQ(a->GetSiblingIndex(), 2);
}

TEST_F(NodeTest, WorldTransformAndReparent) {
  Node* p = scene->CreateNode("p");
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalEulerAngles({0, 90, 0});
  Node* c = p->CreateChild("c");
  c->SetLocalPosition({0, 0, 1});
  Vec3 w = c->position();
  EXPECT_NEAR(w.x, 11.f, 1e-4f);
  EXPECT_NEAR(w.z, 0.f, 1e-4f);
  Node* q = scene->CreateNode("q");
  c->SetParent(q, true);
  EXPECT_NEAR(c->position().x, 11.f, 1e-4f);
  EXPECT_NEAR(c->eulerAngles().y, 90.f, 1e-3f);
  c->SetParent(p, false);
  EXPECT_NEAR(c->localPosition().x, 11.f, 1e-4f);
}

TEST_F(NodeTest, EulerRoundTripAndLookAt) {
  Node* n = scene->CreateNode("n");
  n->SetLocalEulerAngles({30, 45, 10});
  Vec3 e = n->localEulerAngles();
  EXPECT_NEAR(e.x, 30.f, 1e-3f);
  EXPECT_NEAR(e.y, 45.f, 1e-3f);
  EXPECT_NEAR(e.z, 10.f, 1e-3f);
  n->SetLocalEulerAngles({0, -3.5f, 0});
  EXPECT_NEAR(n->localEulerAngles().y, 356.5f, 1e-3f);
  n->SetPosition({0, 0, 0});
  n->LookAt(Vec3(1, 0, 0));
  EXPECT_NEAR(n->forward().x, 1.f, 1e-5f);
  EXPECT_NEAR(n->eulerAngles().y, 90.f, 1e-3f);
  // +90 about X turns forward down (left-handed, Y up).
  n->SetLocalEulerAngles({90, 0, 0});
  EXPECT_NEAR(n->forward().y, -1.f, 1e-5f);
}

TEST_F(NodeTest, HookOrderAndActivation) {
  std::vector<std::string> j;
  Node* n = scene->CreateNode("n");
  auto* p = n->AddComponent<Probe>();
  p->journal = &j;  // Awake and OnEnable already ran at AddComponent
  StepFrames(1);
  EXPECT_EQ(j, (std::vector<std::string>{":Start"}));
  EXPECT_EQ(p->updates, 1);
  n->SetActive(false);
  StepFrames(2);
  EXPECT_EQ(p->updates, 1);
  n->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(p->updates, 2);
  EXPECT_EQ(j, (std::vector<std::string>{":Start", ":OnDisable", ":OnEnable"}));
  scene->Clear();  // the journal dies with this test
}

TEST_F(NodeTest, CloneRunsAwakeOnCloneAndKeepsTemplateQuiet) {
  std::vector<std::string> j;
  auto tmpl = std::make_unique<Node>("Enemy");
  auto* tp = tmpl->AddComponent<Probe>();
  tp->journal = &j;
  tp->tag = "t";
  Node* body = tmpl->CreateChild("Body");
  body->CreateChild("Head")->SetActive(false);
  EXPECT_TRUE(j.empty());  // templates are outside the scene: no hooks
  Node* c = scene->Instantiate(*tmpl, nullptr);
  EXPECT_EQ(j, (std::vector<std::string>{"t:Awake", "t:OnEnable"}));
  EXPECT_NE(c->GetComponent<Probe>(), tp);
  EXPECT_FALSE(c->Find("Body/Head")->activeSelf());
  EXPECT_EQ(c->Find("Body/Head")->name(), "Head");
  EXPECT_NE(c->AddComponentByName("Probe"), nullptr);
  EXPECT_EQ(c->AddComponentByName("NoSuchThing"), nullptr);
  scene->Clear();
}

TEST_F(NodeTest, DestroyIsDeferredAndWeakHandlesEmpty) {
  std::vector<std::string> j;
  struct Killer : ComponentT<Killer> {
    Node* victim = nullptr;
    bool seenAlive = false;
    void Update() override {
      if (victim) {
        Node::Destroy(victim);
        seenAlive = victim->IsAlive();
        victim = nullptr;
      }
    }
  };
  Node* v = scene->CreateNode("victim");
  auto* p = v->AddComponent<Probe>();
  p->journal = &j;
  Weak<Probe> wp(p);
  Weak<Node> wn(v);
  Node* k = scene->CreateNode("killer");
  k->AddComponent<Killer>()->victim = v;
  StepFrames(1);
  EXPECT_TRUE(k->GetComponent<Killer>()->seenAlive);
  EXPECT_FALSE(wp);
  EXPECT_FALSE(wn);
  EXPECT_EQ(scene->FindNode("victim"), nullptr);
  EXPECT_EQ(j.back(), ":OnDestroy");
  scene->Clear();
}

TEST_F(NodeTest, FixedStepRunsAsTimeCallsFor) {
  struct Fixed : ComponentT<Fixed> {
    int n = 0;
    void FixedUpdate() override { ++n; }
  };
  auto* f = scene->CreateNode("f")->AddComponent<Fixed>();
  StepFrames(1, 0.02f);  // Start frame: fixed steps run from this frame on
  EXPECT_EQ(f->n, 1);
  StepFrames(50, 0.02f);
  EXPECT_EQ(f->n, 51);
  StepFrames(1, 0.1f);
  EXPECT_EQ(f->n, 56);
  StepFrames(3, 0.01f);
  EXPECT_EQ(f->n, 57);
}

}  // namespace
