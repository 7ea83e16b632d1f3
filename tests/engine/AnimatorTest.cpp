#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Registry.h"
#include "support/Fixture.h"

using namespace eng;
using nlohmann::json;

namespace {

// Prefab fields over a JSON object, enough for the animator's fields.
class JsonFields : public Fields {
 public:
  explicit JsonFields(json j) : j_(std::move(j)) {}
  bool Has(std::string_view n) const override { return j_.contains(std::string(n)); }
  bool GetBool(std::string_view n, bool d) const override { return Get<bool>(n, d); }
  int64_t GetInt(std::string_view n, int64_t d) const override { return Get<int64_t>(n, d); }
  double GetDouble(std::string_view n, double d) const override { return Get<double>(n, d); }
  std::string GetString(std::string_view n, const std::string& d) const override { return Get<std::string>(n, d); }
  Vec4 GetVec(std::string_view n, const Vec4& d) const override {
    if (!Has(n)) return d;
    Vec4 v(0.f);
    const json& a = j_.at(std::string(n));
    for (size_t i = 0; i < 4 && i < a.size(); ++i) v[static_cast<int>(i)] = a[i].get<float>();
    return v;
  }
  std::vector<double> GetNumbers(std::string_view n) const override { return Get<std::vector<double>>(n, {}); }
  std::vector<std::string> GetStrings(std::string_view n) const override {
    return Get<std::vector<std::string>>(n, {});
  }
  std::unique_ptr<Fields> GetObject(std::string_view n) const override {
    return Has(n) ? std::make_unique<JsonFields>(j_.at(std::string(n))) : nullptr;
  }
  std::vector<std::unique_ptr<Fields>> GetObjects(std::string_view n) const override {
    std::vector<std::unique_ptr<Fields>> out;
    if (Has(n))
      for (const json& e : j_.at(std::string(n))) out.push_back(std::make_unique<JsonFields>(e));
    return out;
  }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> k;
    for (auto it = j_.begin(); it != j_.end(); ++it) k.push_back(it.key());
    return k;
  }

 private:
  template <class T>
  T Get(std::string_view n, T d) const {
    auto it = j_.find(std::string(n));
    return it == j_.end() ? d : it->get<T>();
  }
  json j_;
};

// Counts the messages its node receives.
struct Ears : ComponentT<Ears> {
  std::map<std::string, int> heard;
  bool OnMessage(std::string_view name) override {
    ++heard[std::string(name)];
    return true;
  }
};

class AnimatorTest : public fgtest::WorldTest {
 protected:
  // Idle (loops, 1 s) is the default; Attack (0.5 s, fires "Shoot" at 0.25 and "Done" at its end)
  // goes back to Idle; Run loops; any state goes to Attack on the trigger, to Run while IsRun.
  AnimController Enemy() {
    AnimController c;
    c.AddState("Idle", 1.f, true)
        .AddState("Attack", 0.5f, false, "Idle")
        .AddState("Run", 0.5f, true)
        .AddEvent("Attack", 0.25f, "Shoot")
        .AddEvent("Attack", 0.5f, "Done")
        .AddEvent("Run", 0.f, "Step")
        .AddEvent("Run", 0.25f, "Step2")
        .AddTriggerTransition("Attack", "Attack")
        .AddBoolTransition("Run", "IsRun", true)
        .AddBoolTransition("Idle", "IsRun", false, "Run");
    return c;
  }
  void SetUp() override {
    WorldTest::SetUp();
    node = scene->CreateNode("Enemy");
    ears = node->AddComponent<Ears>();
    anim = node->AddComponent<Animator>();
    anim->SetController(Enemy());
  }
  Node* node = nullptr;
  Ears* ears = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggerTransitionThenClipEndGoesToNextState) {
  EXPECT_EQ(anim->CurrentState(), "Idle");
  StepFrames(6);
  anim->SetTrigger("Attack");
  EXPECT_EQ(anim->CurrentState(), "Idle");  // taken in the animator's next update
  StepFrames(1);
  EXPECT_EQ(anim->CurrentState(), "Attack");
  EXPECT_FALSE(anim->IsTriggerSet("Attack"));  // used up
  EXPECT_NEAR(anim->NormalizedTime(), (1.f / 60.f) / 0.5f, 1e-4f);
  StepFrames(28);
  EXPECT_EQ(anim->CurrentState(), "Attack");
  StepFrames(2);  // the clip ends inside this step: the rest of the frame goes to Idle
  EXPECT_EQ(anim->CurrentState(), "Idle");
  EXPECT_GT(anim->NormalizedTime(), 0.f);
  EXPECT_LT(anim->NormalizedTime(), 2.f / 60.f);
  EXPECT_EQ(ears->heard["Shoot"], 1);
  EXPECT_EQ(ears->heard["Done"], 1);

  // A trigger waits until a transition takes it: this one only leaves Run.
  AnimController c = Enemy();
  c.AddTriggerTransition("Idle", "Halt", "Run");
  anim->SetController(c);
  anim->SetTrigger("Halt");
  StepFrames(3);
  EXPECT_TRUE(anim->IsTriggerSet("Halt"));
  anim->ResetTrigger("Halt");
  EXPECT_FALSE(anim->IsTriggerSet("Halt"));
}

// Frames in which nothing changes take no transition; the frame after any parameter changes (or
// the state is played anew) takes the one that now holds.
TEST_F(AnimatorTest, TransitionsFollowEveryChangeAfterQuietFrames) {
  AnimController c;
  c.AddState("Idle", 1.f, true).AddState("Hurt", 1.f, true).AddState("Low", 1.f, true).AddState("Two", 1.f, true);
  auto when = [](AnimConditionKind kind, const char* param, float threshold) {
    AnimCondition cond;
    cond.kind = kind;
    cond.param = param;
    cond.threshold = threshold;
    return cond;
  };
  c.AddTransition({"Idle", "Hurt", {when(AnimConditionKind::FloatGreater, "Hp", 5.f)}});
  c.AddTransition({"Idle", "Low", {when(AnimConditionKind::FloatLess, "Hp", -5.f)}});
  c.AddTransition({"Idle", "Two", {when(AnimConditionKind::IntEquals, "Lives", 2.f)}});
  c.AddBoolTransition("Idle", "Calm", true, "Hurt");
  c.AddBoolTransition("Idle", "Calm", true, "Low");
  c.AddBoolTransition("Idle", "Calm", true, "Two");
  anim->SetController(c);
  const std::function<void()> changes[] = {
      [&] { anim->SetFloat("Hp", 6.f); },
      [&] { anim->SetFloat("Hp", -6.f); },
      [&] { anim->SetInteger("Lives", 2); },
      [&] { anim->Play("Hurt"); },
  };
  const char* reached[] = {"Hurt", "Low", "Two", "Hurt"};
  for (size_t i = 0; i < std::size(changes); ++i) {
    StepFrames(5);
    EXPECT_EQ(anim->CurrentState(), "Idle") << i;
    changes[i]();
    StepFrames(1);
    EXPECT_EQ(anim->CurrentState(), reached[i]) << i;
    StepFrames(3);
    anim->SetFloat("Hp", 0.f);
    anim->SetInteger("Lives", 0);
    EXPECT_EQ(anim->CurrentState(), reached[i]) << i;
    anim->SetBool("Calm", true);
    StepFrames(1);
    EXPECT_EQ(anim->CurrentState(), "Idle") << i;
    anim->SetBool("Calm", false);
  }
}

TEST_F(AnimatorTest, EventsFireOncePerCrossingAndEveryLoop) {
  int shots = 0, doneCalls = 0;
  int id = anim->AddEventListener("Shoot", [&] { ++shots; });
  anim->AddEventListener("Done", [&] { ++doneCalls; });
  anim->Play("Attack");
  anim->speed = 0.f;  // no time, no crossing
  StepFrames(20);
  EXPECT_EQ(shots, 0);
  anim->speed = 1.f;
  // One big step across the whole clip still fires each event once.
  StepFrames(1, 0.45f);
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(doneCalls, 0);
  StepFrames(1, 0.05f);  // lands exactly on the end
  EXPECT_EQ(doneCalls, 1);
  StepFrames(30);
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(ears->heard["Shoot"], 1);
  anim->RemoveEventListener(id);
  anim->Play("Attack", 0, 0.6f);  // starts past the shot
  StepFrames(30);
  EXPECT_EQ(ears->heard["Shoot"], 1);
  EXPECT_EQ(ears->heard["Done"], 2);

  // Run loops every 0.5 s: "Step" at 0 and "Step2" at 0.25 fire in every loop.
  anim->SetBool("IsRun", true);
  StepFrames(126);  // 2.1 s: loops start at 0, 0.5, 1, 1.5 and 2
  EXPECT_EQ(anim->CurrentState(), "Run");
  EXPECT_EQ(ears->heard["Step"], 5);
  EXPECT_EQ(ears->heard["Step2"], 4);
  // The switch and the first step of Run share a frame: Run has had the whole 2.1 s.
  EXPECT_NEAR(anim->NormalizedTime(), 4.2f, 1e-3f);
  EXPECT_NEAR(anim->ClipProgress(), 0.2f, 1e-3f);
  // Held true, the bool does not restart Run; going false leaves it.
  anim->SetBool("IsRun", false);
  StepFrames(1);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(AnimatorTest, CallbackChangingStateStopsTheOldClipsEvents) {
  // Shoot switches to Run at once: the old clip's later "Done" must not fire, even though the
  // big step crossed it.
  anim->AddEventListener("Shoot", [&] { anim->Play("Run"); });
  anim->Play("Attack");
  StepFrames(1, 0.6f);
  EXPECT_EQ(anim->CurrentState(), "Run");
  EXPECT_EQ(ears->heard["Shoot"], 1);
  EXPECT_EQ(ears->heard["Done"], 0);
}

TEST_F(AnimatorTest, PlaybackControlRebindAndReactivation) {
  anim->Play("Run", 0, 0.5f);
  EXPECT_NEAR(anim->StateTime(), 0.25f, 1e-6f);
  anim->StopPlayback();
  StepFrames(30);
  EXPECT_NEAR(anim->StateTime(), 0.25f, 1e-6f);
  anim->speed = 2.f;
  anim->Play("Attack");
  StepFrames(6);  // 0.1 s at double speed
  EXPECT_NEAR(anim->StateTime(), 0.2f, 1e-4f);

  anim->Play("Fly");
  EXPECT_TRUE(log->ContainsAt(LogLevel::Warning, "Animator 'Enemy': Play: no state 'Fly' on layer 0"));
  EXPECT_EQ(anim->CurrentState(), "Attack");
  anim->Play("Idle", 3);
  EXPECT_TRUE(log->ContainsPart("there is no layer 3"));

  anim->SetBool("IsRun", true);
  anim->SetFloat("Speed", 2.5f);
  anim->SetInteger("Lv", 4);
  anim->Rebind();
  EXPECT_EQ(anim->CurrentState(), "Idle");
  EXPECT_FALSE(anim->GetBool("IsRun"));
  EXPECT_EQ(anim->GetFloat("Speed"), 0.f);
  EXPECT_EQ(anim->GetInteger("Lv"), 0);

  // A pooled object coming back starts over; keepStateOnDisable keeps where it was.
  anim->Play("Run");
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  anim->keepStateOnDisable = true;
  anim->Play("Run");
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_EQ(anim->CurrentState(), "Run");

  // A clone starts from the defaults and without the original's callbacks.
  int calls = 0;
  anim->AddEventListener("Shoot", [&] { ++calls; });
  Node* copy = scene->Instantiate(*node);
  auto* a2 = copy->GetComponent<Animator>();
  EXPECT_EQ(a2->CurrentState(), "Idle");
  a2->Play("Attack");
  StepFrames(20);
  EXPECT_EQ(copy->GetComponent<Ears>()->heard["Shoot"], 1);
  EXPECT_EQ(calls, 0);
}

// Each layer keeps its own state and clock: playing one moves none of the others.
TEST_F(AnimatorTest, LayersKeepTheirOwnStatesAndClocks) {
  json j = R"({
    "layers": [
      {"name": "Body", "default": "Walk", "states": [{"name": "Walk", "length": 1, "loop": true}]},
      {"name": "Face", "default": "Blink", "states": [{"name": "Blink", "length": 0.25, "loop": true}]},
      {"name": "Arms", "default": "Swing", "states": [{"name": "Swing", "length": 0.4, "loop": true},
                                                    {"name": "Wave", "length": 2, "loop": true}]}
    ]})"_json;
  auto* a = scene->CreateNode("Walker")->AddComponent<Animator>();
  a->LoadFields(JsonFields(j));
  ASSERT_EQ(a->layerCount(), 3);
  StepFrames(36);  // 0.6 s
  EXPECT_NEAR(a->NormalizedTime(0), 0.6f, 1e-3f);
  EXPECT_NEAR(a->NormalizedTime(1), 2.4f, 1e-3f);
  EXPECT_NEAR(a->NormalizedTime(2), 1.5f, 1e-3f);
  a->Play("Wave", 2, 0.25f);
  EXPECT_EQ(a->CurrentState(0), "Walk");
  EXPECT_EQ(a->CurrentState(1), "Blink");
  EXPECT_EQ(a->CurrentState(2), "Wave");
  EXPECT_NEAR(a->NormalizedTime(0), 0.6f, 1e-3f);
  EXPECT_NEAR(a->NormalizedTime(1), 2.4f, 1e-3f);
  EXPECT_NEAR(a->NormalizedTime(2), 0.25f, 1e-3f);
}

TEST_F(AnimatorTest, ControllerFromPrefabFieldsWithRepairs) {
  json j = R"({
    "speed": 1.5,
    "parameters": [{"name": "Alive", "type": "bool", "default": true},
                   {"name": "Hp", "type": "float", "default": 3}],
    "layers": [
      {"name": "Base", "default": "Walk",
       "states": [{"name": "Walk", "length": 1, "loop": true},
                  {"name": "Die", "length": 0.4, "next": "Gone", "events": [{"time": 0.9, "action": "Fall"}]},
                  {"name": "Walk", "length": 2}],
       "transitions": [{"to": "Die", "conditions": [{"trigger": "Kill"}, {"bool": "Alive", "value": true}]},
                       {"to": "Nowhere", "trigger": "X"},
                       {"to": "Walk", "float": "Hp", "greater": 5}]},
      {"name": "Face", "states": [{"name": "Blink", "length": 0.2, "loop": true}]}
    ]})"_json;
  auto* a = scene->CreateNode("Boss")->AddComponent<Animator>();
  a->LoadFields(JsonFields(j));
  EXPECT_FLOAT_EQ(a->speed, 1.5f);
  EXPECT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->CurrentState(0), "Walk");
  EXPECT_EQ(a->CurrentState(1), "Blink");
  EXPECT_TRUE(a->GetBool("Alive"));
  EXPECT_EQ(a->GetFloat("Hp"), 3.f);
  EXPECT_TRUE(log->ContainsPart("state 'Walk' is defined twice"));
  EXPECT_TRUE(log->ContainsPart("goes on to unknown state 'Gone'"));
  EXPECT_TRUE(log->ContainsPart("event 'Fall' of state 'Die' lies outside the clip"));
  EXPECT_TRUE(log->ContainsPart("transition to unknown state 'Nowhere' was dropped"));
  EXPECT_EQ(a->controller().layers[0].transitions.size(), 2u);

  a->SetBool("Alive", false);
  a->SetTrigger("Kill");
  StepFrames(2);
  EXPECT_EQ(a->CurrentState(), "Walk");  // both conditions must hold
  a->SetBool("Alive", true);
  int falls = 0;
  a->AddEventListener("Fall", [&] { ++falls; });
  StepFrames(1);
  EXPECT_EQ(a->CurrentState(), "Die");
  StepFrames(30);  // holds the end of Die: nothing to go on to
  EXPECT_EQ(a->CurrentState(), "Die");
  EXPECT_EQ(a->NormalizedTime(), 1.f);
  EXPECT_EQ(falls, 1);  // moved to the clip's end and fired there once
  EXPECT_TRUE(ComponentRegistry::Has("Animator"));
}

}  // namespace
