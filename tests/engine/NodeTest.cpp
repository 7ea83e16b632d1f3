#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>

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
  using Lines = std::vector<std::string>;
  void SetUp() override {
    WorldTest::SetUp();
    eng::ComponentRegistry::Add<Probe>();
  }
  // One frame, and what the journal says of it.
  Lines Frame() {
    journal.clear();
    StepFrames(1);
    return journal;
  }
  Lines journal;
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

namespace {

// Hooks declared in every access section, and on a base between the type and Component.
struct NoHooks : ComponentT<NoHooks> {};
struct PrivateUpdate : ComponentT<PrivateUpdate> {
 private:
  void Update() override {}
};
struct ProtectedLateAndStart : ComponentT<ProtectedLateAndStart> {
 protected:
  void Start() override {}
  void LateUpdate() override {}
};
struct PublicFixed : ComponentT<PublicFixed> {
  void FixedUpdate() override {}
};
struct UpdatingBase : Component {
 protected:
  void Update() override {}
};
struct FromUpdatingBase : ComponentT<FromUpdatingBase, UpdatingBase> {};

TEST_F(NodeTest, HookMaskNamesTheOverriddenHooks) {
  EXPECT_EQ(NoHooks().Hooks(), 0);
  EXPECT_EQ(PrivateUpdate().Hooks(), kHookUpdate);
  EXPECT_EQ(ProtectedLateAndStart().Hooks(), kHookStart | kHookLateUpdate);
  EXPECT_EQ(PublicFixed().Hooks(), kHookFixedUpdate);
  EXPECT_EQ(FromUpdatingBase().Hooks(), kHookUpdate);
}

// A plain subclass of a component type, without a type tag of its own.
struct PlainSubclass : FromUpdatingBase {};

// A component is found under each of its base types and under no other, however often and in
// whatever order the question is asked (the answers are remembered per type).
TEST_F(NodeTest, ComponentsAreFoundByTheirBaseTypes) {
  Node* n = scene->CreateNode("n");
  auto* plain = static_cast<PlainSubclass*>(n->AddComponent(std::make_unique<PlainSubclass>()));
  Node* m = scene->CreateNode("m");
  auto* from = m->AddComponent<FromUpdatingBase>();
  m->AddComponent<NoHooks>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(n->GetComponent<UpdatingBase>(), plain);
    EXPECT_EQ(n->GetComponent<FromUpdatingBase>(), plain);
    EXPECT_EQ(n->GetComponent<PlainSubclass>(), plain);
    EXPECT_EQ(n->GetComponent<NoHooks>(), nullptr);
    EXPECT_EQ(m->GetComponent<PlainSubclass>(), nullptr) << "the base is not the subclass";
    EXPECT_EQ(m->GetComponent<UpdatingBase>(), from);
    EXPECT_NE(m->GetComponent<Component>(), nullptr);
    std::vector<UpdatingBase*> all;
    for (auto& root : scene->roots()) root->CollectComponentsInChildren<UpdatingBase>(false, all);
    EXPECT_EQ(all, (std::vector<UpdatingBase*>{plain, from}));
  }
}

// Journals its tag on every Update, so the order of one frame shows.
struct Ticker : ComponentT<Ticker> {
  std::vector<std::string>* journal = nullptr;
  std::string tag;
  void Update() override {
    if (journal) journal->push_back(tag);
  }
};

Ticker* AddTicker(Node* n, std::vector<std::string>& j, std::string tag) {
  auto* t = n->AddComponent<Ticker>();
  t->journal = &j;
  t->tag = std::move(tag);
  return t;
}

TEST_F(NodeTest, FrameListsFollowTheHierarchyAsItChanges) {
  std::vector<std::string> j;
  auto frame = [&] {
    j.clear();
    StepFrames(1);
    return j;
  };
  using L = std::vector<std::string>;
  Node* a = scene->CreateNode("a");
  Node* b = scene->CreateNode("b");
  Node* a1 = a->CreateChild("a1");
  Node* quiet = a->CreateChild("quiet");  // a subtree without hooked components
  quiet->AddComponent<NoHooks>();
  AddTicker(b, j, "b");
  AddTicker(a1, j, "a1");
  EXPECT_EQ(frame(), (L{"a1", "b"}));
  // A component added under an inactive node runs once the node is active.
  Node* hidden = b->CreateChild("hidden");
  hidden->SetActive(false);
  AddTicker(hidden, j, "hidden");
  EXPECT_EQ(frame(), (L{"a1", "b"}));
  hidden->SetActive(true);
  EXPECT_EQ(frame(), (L{"a1", "b", "hidden"}));
  // Moves: to another parent, to the front among siblings, roots reordered.
  hidden->SetParent(quiet, true);
  EXPECT_EQ(frame(), (L{"a1", "hidden", "b"}));
  quiet->SetAsFirstSibling();
  EXPECT_EQ(frame(), (L{"hidden", "a1", "b"}));
  b->SetAsFirstSibling();
  EXPECT_EQ(frame(), (L{"b", "hidden", "a1"}));
  // A clone of a subtree with hooks, and a destroyed component.
  Node* copy = scene->Instantiate(*a, b);
  for (auto* t : copy->GetComponentsInChildren<Ticker>()) t->tag += "'";
  EXPECT_EQ(frame(), (L{"b", "hidden'", "a1'", "hidden", "a1"}));
  Node::Destroy(b->GetComponent<Ticker>());
  Node::Destroy(copy);
  EXPECT_EQ(frame(), (L{"hidden", "a1"}));
  EXPECT_EQ(frame(), (L{"hidden", "a1"}));
  // Subtrees without hooked components come and go without changing the lists, and count once
  // a hooked component arrives in them.
  Node* plain = scene->CreateNode("plain");
  plain->CreateChild("leaf")->AddComponent<NoHooks>();
  plain->SetActive(false);
  plain->SetParent(a, false);
  plain->SetAsFirstSibling();
  plain->SetActive(true);
  EXPECT_EQ(frame(), (L{"hidden", "a1"}));
  AddTicker(plain->Find("leaf"), j, "leaf");
  EXPECT_EQ(frame(), (L{"leaf", "hidden", "a1"}));  // plain is now a's first child
  scene->Clear();
}

// Runs a change to the hierarchy from inside a frame, after every Update.
struct LateChange : ComponentT<LateChange> {
  std::function<void()> change;
  void LateUpdate() override {
    if (change) std::exchange(change, nullptr)();
  }
};

// The order a frame's Updates must run in: depth first over the active nodes, as a full walk.
void ExpectedTicks(const Node& n, std::vector<std::string>& out) {
  if (!n.activeInHierarchy()) return;
  for (auto& c : n.components())
    if (auto* t = dynamic_cast<const Ticker*>(c.get()); t && t->enabled() && !c->destroyPending()) out.push_back(t->tag);
  for (auto& ch : n.children()) ExpectedTicks(*ch, out);
}

void AllNodes(Node& n, std::vector<Node*>& out) {
  out.push_back(&n);
  for (auto& ch : n.children()) AllNodes(*ch, out);
}

// The frame lists are patched where the hierarchy changed; after any run of changes, between
// frames or inside one, a frame runs exactly what a full walk of the scene would.
TEST_F(NodeTest, FrameListsMatchAFullWalkAfterRandomChanges) {
  std::vector<std::string> j;
  std::mt19937 rng(12345);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  int nextTag = 0;
  auto tagged = [&](Node* n) { AddTicker(n, j, "t" + std::to_string(nextTag++)); };
  Node* driver = scene->CreateNode("driver");  // stays first, runs the changes made inside frames
  auto* late = driver->AddComponent<LateChange>();
  for (int r = 0; r < 3; ++r) {
    Node* root = scene->CreateNode("r" + std::to_string(r));
    tagged(root);
    for (int c = 0; c < 3; ++c) {
      Node* child = root->CreateChild("c" + std::to_string(c));
      tagged(child);
      for (int g = 0; g < 2; ++g) tagged(child->CreateChild("g" + std::to_string(g)));
    }
  }
  auto nodes = [&] {
    std::vector<Node*> out;
    for (auto& root : scene->roots())
      if (root.get() != driver) AllNodes(*root, out);
    return out;
  };
  // One change to a node picked at random.
  auto change = [&] {
    std::vector<Node*> all = nodes();
    if (all.empty()) return;
    Node* n = all[pick(all.size())];
    Node* other = all[pick(all.size())];
    switch (pick(11)) {
      case 0:
      case 1: n->SetActive(!n->activeSelf()); break;
      case 10:
        if (auto* t = n->GetComponent<Ticker>()) t->SetEnabled(!t->enabled());
        break;
      case 2:
        if (!other->IsChildOf(n)) n->SetParent(other, false);
        break;
      case 3: n->SetParent(nullptr, false); break;
      case 4: n->SetSiblingIndex(static_cast<int>(pick(n->parent() ? n->parent()->childCount() : 4))); break;
      case 5: tagged(n); break;
      case 6:
        if (auto* t = n->GetComponent<Ticker>()) Node::Destroy(t);
        break;
      case 7:
        if (all.size() < 50) {
          Node* copy = scene->Instantiate(*n, pick(2) ? other : nullptr);
          std::vector<Ticker*> ticks;
          copy->CollectComponentsInChildren<Ticker>(true, ticks);
          for (Ticker* t : ticks) t->tag = "t" + std::to_string(nextTag++);
        }
        break;
      case 8:
        if (all.size() > 20) Node::Destroy(n);
        break;
      case 9: n->CreateChild("plain")->AddComponent<NoHooks>(); break;
    }
  };
  // Few changes a frame, so that most of the scene is reused from the last list.
  for (int frame = 0; frame < 3000; ++frame) {
    for (size_t k = pick(3); k > 0; --k) change();
    if (pick(4) == 0) late->change = change;
    std::vector<std::string> expected;
    for (auto& root : scene->roots()) ExpectedTicks(*root, expected);
    j.clear();
    StepFrames(1);
    ASSERT_EQ(j, expected) << "frame " << frame;
    for (Node* n : nodes()) {
      bool active = n->activeSelf() && (!n->parent() || n->parent()->activeInHierarchy());
      ASSERT_EQ(n->activeInHierarchy(), active) << n->Path() << ", frame " << frame;
    }
  }
  scene->Clear();
}

// Runs a change to the hierarchy from its Update.
struct UpdateChange : ComponentT<UpdateChange> {
  std::function<void()> change;
  void Update() override {
    if (change) change();
  }
};

// A node switched off by an Update earlier in the frame is passed by for the rest of the frame,
// whether itself or an ancestor went off; one switched off and on again still updates.
TEST_F(NodeTest, NodesSwitchedOffDuringAFrameAreNotUpdatedInIt) {
  using L = Lines;
  auto& j = journal;
  Node* first = scene->CreateNode("first");
  auto* change = first->AddComponent<UpdateChange>();
  Node* holder = scene->CreateNode("holder");
  Node* target = holder->CreateChild("target");
  AddTicker(holder, j, "holder");
  AddTicker(target, j, "target");
  AddTicker(scene->CreateNode("last"), j, "last");
  EXPECT_EQ(Frame(), (L{"holder", "target", "last"}));
  struct Case {
    const char* name;
    std::function<void()> change;
    L ticks;
  };
  const Case cases[] = {
      {"the node itself", [&] { target->SetActive(false); }, {"holder", "last"}},
      {"its parent", [&] { holder->SetActive(false); }, {"last"}},
      {"off and on again", [&] { target->SetActive(false), target->SetActive(true); }, {"holder", "target", "last"}},
      {"parent off and on again", [&] { holder->SetActive(false), holder->SetActive(true); },
       {"holder", "target", "last"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    change->change = c.change;
    EXPECT_EQ(Frame(), c.ticks);
    change->change = nullptr;
    holder->SetActive(true);
    target->SetActive(true);
    EXPECT_EQ(Frame(), (L{"holder", "target", "last"}));
  }
  scene->Clear();
}

// Enables its targets from its Start.
struct Enabler : ComponentT<Enabler> {
  std::vector<Component*> targets;
  void Start() override {
    for (Component* c : targets) c->SetEnabled(true);
  }
};

// Start runs in list order once a component can start: on the frame it arrives, or is enabled,
// and within a frame for one enabled by a Start earlier in the list (one before it waits a frame),
// whether the list was gathered afresh or kept from the frame before.
TEST_F(NodeTest, StartsComeInListOrderWhenComponentsCanStart) {
  using L = Lines;
  auto& j = journal;
  Node* a = scene->CreateNode("a");
  auto probe = [&](Node* n, const char* tag, bool enabled) {
    auto* p = n->AddComponent<Probe>();
    p->journal = &j;
    p->tag = tag;
    p->SetEnabled(enabled);
    return p;
  };
  Probe* before = probe(a->CreateChild("before"), "before", false);
  Node* middle = a->CreateChild("middle");
  Probe* after = probe(a->CreateChild("after"), "after", false);
  EXPECT_EQ(Frame(), L{});
  // Enabled between frames, with nothing else changed: it starts on the next frame.
  after->SetEnabled(true);
  EXPECT_EQ(Frame(), L{"after:Start"});
  EXPECT_EQ(after->updates, 1);
  after->SetEnabled(false);
  EXPECT_EQ(Frame(), L{});
  // A component arriving between the two enables both from its Start: the one after it in the
  // list starts in the same frame, the one before in the next.
  auto* enabler = middle->AddComponent<Enabler>();
  enabler->targets = {before, after};
  EXPECT_EQ(Frame(), (L{"before:OnEnable", "after:OnEnable"}));
  EXPECT_EQ(after->updates, 2) << "enabled again after its Start: it updates at once";
  EXPECT_EQ(before->updates, 0);
  EXPECT_EQ(Frame(), L{"before:Start"});
  EXPECT_EQ(before->updates, 1);
  EXPECT_EQ(Frame(), L{});
  scene->Clear();
}

// Says whether its OnEnable ran without a matching OnDisable; fails on a second call of either.
struct EnableWatch : ComponentT<EnableWatch> {
  EnableWatch() = default;
  EnableWatch(const EnableWatch& other) : ComponentT<EnableWatch>(other) {}  // a copy starts off
  bool on = false;
  void OnEnable() override {
    EXPECT_FALSE(on) << name() << " enabled twice";
    on = true;
  }
  void OnDisable() override {
    EXPECT_TRUE(on) << name() << " disabled twice";
    on = false;
  }
};

// Walks of a change of activity pass children switched off themselves by: a wide node (more
// children than one word of bits) keeps that right through switches, moves, reorders, copies
// and destruction of its children.
TEST_F(NodeTest, ActivityIsRightForWideNodesThroughEveryChange) {
  std::mt19937 rng(99);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  Node* wide = scene->CreateNode("wide");
  Node* other = scene->CreateNode("other");
  for (int i = 0; i < 150; ++i) {
    Node* c = wide->CreateChild("c" + std::to_string(i));
    c->AddComponent<EnableWatch>();
    c->CreateChild("leaf")->AddComponent<EnableWatch>();
    if (i % 3) c->SetActive(false);
  }
  auto check = [&](int step) {
    for (Node* root : {wide, other}) {
      std::vector<Node*> all;
      AllNodes(*root, all);
      for (Node* n : all) {
        bool active = n->activeSelf() && (!n->parent() || n->parent()->activeInHierarchy());
        ASSERT_EQ(n->activeInHierarchy(), active) << n->Path() << ", step " << step;
        if (auto* w = n->GetComponent<EnableWatch>()) {
          ASSERT_EQ(w->on, active) << n->Path() << ", step " << step;
        }
      }
    }
  };
  for (int step = 0; step < 4000; ++step) {
    Node* from = pick(4) ? wide : other;
    if (from->childCount() == 0) from = from == wide ? other : wide;
    Node* c = from->GetChild(pick(from->childCount()));
    switch (pick(8)) {
      case 0:
      case 1: c->SetActive(!c->activeSelf()); break;
      case 2: c->SetSiblingIndex(static_cast<int>(pick(from->childCount()))); break;
      case 3: c->SetParent(from == wide ? other : wide, false); break;
      case 4: wide->SetActive(!wide->activeSelf()); break;
      case 5: other->SetActive(!other->activeSelf()); break;
      case 6:
        if (wide->childCount() + other->childCount() < 200) scene->Instantiate(*c, pick(2) ? wide : other);
        break;
      case 7:
        if (wide->childCount() + other->childCount() > 100) Node::DestroyImmediate(c);
        break;
    }
    check(step);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
  scene->Clear();
}

TEST_F(NodeTest, CachedWorldMatricesFollowEveryMove) {
  Node* g = scene->CreateNode("g");
  Node* p = g->CreateChild("p");
  Node* c = p->CreateChild("c");
  p->SetLocalPosition({1, 0, 0});
  c->SetLocalPosition({0, 0, 2});
  auto expectAt = [&](Vec3 want) {
    Vec3 w = c->position();
    EXPECT_NEAR(w.x, want.x, 1e-4f);
    EXPECT_NEAR(w.y, want.y, 1e-4f);
    EXPECT_NEAR(w.z, want.z, 1e-4f);
    Vec3 back = c->InverseTransformPoint(c->TransformPoint(Vec3(1, 2, 3)));
    EXPECT_NEAR(back.x, 1.f, 1e-4f);
    EXPECT_NEAR(back.z, 3.f, 1e-4f);
  };
  expectAt({1, 0, 2});
  g->SetLocalScale({2, 2, 2});  // an ancestor two levels up
  expectAt({2, 0, 4});
  g->SetLocalEulerAngles({0, 90, 0});
  expectAt({4, 0, -2});
  p->SetPosition({0, 5, 0});
  expectAt({4, 5, 0});
  Node* other = scene->CreateNode("other");
  other->SetLocalPosition({0, 0, 100});
  p->SetParent(other, false);  // keeps its local position, (0, 2.5, 0) under g's scale
  expectAt({0, 2.5f, 102});
  c->Rotate({0, 90, 0});
  expectAt({0, 2.5f, 102});
  other->SetLocalRotation(QuatFromEuler({0, 180, 0}));
  expectAt({0, 2.5f, 98});
}

}  // namespace
