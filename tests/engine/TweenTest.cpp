/*
 * Drives tweens frame by frame through a scene and checks both the values they write and the life
 * of their handles. A Tw call returns a handle whose setters chain; the tween then advances as
 * StepFrames runs frames of 1/60 s, and reads its start value at its first advance, after any
 * delay. It ends by reaching its time, by Complete or Kill, or when its target dies, and after
 * that the handle is inactive and its completion does not run again. Expected positions follow
 * from the frame count and the ease, so changing the frame length or the default ease shifts most
 * numbers here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/Time.h"
#include "engine/tween/Tw.h"
#include "engine/tween/TweenMgr.h"
#include "support/Fixture.h"

using namespace eng;

namespace {

class TweenTest : public fgtest::WorldTest {
 protected:
  Node* MakeNode(const char* name = "n") { return scene->CreateNode(name); }
};

TEST(TweenEase, KnownPoints) {
  struct Case {
    Ease ease;
    float t, expect;
  };
  // The expected values come from the curve formulas: OutQuad at 0.25 is 1 - 0.75^2 = 0.4375, and
  // InOutQuad at 0.75 is 1 - 2 * 0.25^2 = 0.875. The Back curves leave the 0..1 range on purpose,
  // so a clamp on the eased value would break them.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},   {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expect, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    // Both ends are compared exactly, because a tween has to land on its end value without a
    // remainder.
    EXPECT_EQ(EaseValue(c.ease, 0.f), 0.f) << EaseName(c.ease);
    EXPECT_EQ(EaseValue(c.ease, 1.f), 1.f) << EaseName(c.ease);
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(ParseEase(EaseName(c.ease), parsed));
    EXPECT_EQ(parsed, c.ease);
  }
  Ease e = Ease::Linear;
  // Parsing ignores letter case and surrounding spaces; an unknown name is reported by the return
  // value.
  EXPECT_TRUE(ParseEase(" inoutquad ", e));
  EXPECT_EQ(e, Ease::InOutQuad);
  EXPECT_FALSE(ParseEase("Wobbly", e));
  // Tests that set no ease depend on this, such as the 0.4375 in the next one.
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndsExactlyOnTime) {
  Node* n = MakeNode();
  n->SetPosition({1, 2, 3});
  int done = 0;
  TweenHandle h = Tw::Move(n, {11, 2, 3}, 1.f).OnComplete([&] { ++done; });
  EXPECT_TRUE(h.IsPlaying());
  StepFrames(15);  // t = 0.25
  EXPECT_NEAR(n->position().x, 1.f + 10.f * 0.4375f, 1e-3f);
  StepFrames(15);  // t = 0.5
  EXPECT_NEAR(n->position().x, 8.5f, 1e-3f);
  // 59 frames are in by now. The tween must still be alive here and finish on the sixtieth,
  // although 1/60 has no exact float form.
  StepFrames(29);
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(done, 0);
  StepFrames(1);  // frame 60: one second of 1/60 frames
  EXPECT_EQ(n->position(), Vec3(11, 2, 3));
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(done, 1);
  // Further frames must not repeat the completion, and the manager must no longer count the tween.
  StepFrames(10);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(TweenMgr::For(scene.get())->ActiveCount(), 0);
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistanceAtStart) {
  Node* n = MakeNode();
  // With SetSpeedBased the 5 is units per second, not seconds.
  TweenHandle h = Tw::LocalMove(n, {0, 0, 10}, 5.f).SetSpeedBased().SetEase(Ease::Linear);
  n->SetLocalPosition({0, 0, -10});  // moved before the first advance: 20 units to go
  StepFrames(1);
  // 20 units at 5 per second take 4 s. A distance taken at creation would be 10 units and give 2
  // s.
  EXPECT_NEAR(h.Duration(), 4.f, 1e-5f);
  StepFrames(119);  // 2 s in
  EXPECT_NEAR(n->localPosition().z, 0.f, 1e-3f);
  // Frame 239 of 240: the end must not come a frame early.
  StepFrames(119);
  EXPECT_TRUE(h.IsActive());
  StepFrames(1);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(n->localPosition().z, 10.f);
}

TEST_F(TweenTest, UnscaledTweenMovesWhileTimeIsStopped) {
  Node* a = MakeNode("scaled");
  Node* b = MakeNode("unscaled");
  Time::SetTimeScale(0.f);
  TweenHandle ha = Tw::MoveY(a, 4.f, 0.5f);
  // SetUpdate(true) puts this tween on unscaled time, so its half second passes in 30 frames while
  // the scaled one stands still.
  TweenHandle hb = Tw::MoveY(b, 4.f, 0.5f).SetUpdate(true);
  StepFrames(30);
  EXPECT_EQ(a->position().y, 0.f);
  EXPECT_TRUE(ha.IsActive());
  EXPECT_EQ(b->position().y, 4.f);
  EXPECT_FALSE(hb.IsActive());
  Time::SetTimeScale(2.f);  // and a scaled tween runs on scaled time
  // At scale 2, 15 frames make 15 * 2 / 60 = 0.5 s, the whole duration of the scaled tween.
  StepFrames(15);
  EXPECT_EQ(a->position().y, 4.f);
}

TEST_F(TweenTest, DelayPassesBeforeStartValuesAreRead) {
  Node* n = MakeNode();
  TweenHandle h = Tw::MoveX(n, 10.f, 1.f).SetDelay(0.5f).SetEase(Ease::Linear);
  StepFrames(15);
  // Moved 0.25 s into a 0.5 s delay. The tween must run from x = 2, so half way it is at 2 + (10 -
  // 2) * 0.5 = 6; a start read at creation would give 5.
  n->SetPosition({2, 7, 0});  // still in the delay: the tween starts from here
  StepFrames(15);
  EXPECT_NEAR(n->position().x, 2.f, 1e-4f);
  StepFrames(30);
  EXPECT_NEAR(n->position().x, 6.f, 1e-3f);
  EXPECT_EQ(n->position().y, 7.f);  // a one-axis move leaves the others alone
  StepFrames(30);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(n->position().x, 10.f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsTheCompletionOnce) {
  Node* n = MakeNode();
  int done = 0;
  // Completed before it ever advanced: the start is read then, the end is reached at once.
  TweenHandle h = Tw::Scale(n, 3.f, 2.f).SetDelay(1.f).OnComplete([&] { ++done; });
  h.Complete();
  EXPECT_EQ(n->localScale(), Vec3(3.f));
  EXPECT_EQ(done, 1);
  // The handle is already finished, so neither call may run the completion again.
  h.Complete();
  h.Kill(true);
  StepFrames(5);
  EXPECT_EQ(done, 1);

  // Kill(true) mid-way completes; Kill() stops where it is.
  int done2 = 0, done3 = 0;
  Node* m = MakeNode("m");
  TweenHandle h2 = Tw::MoveX(n, 10.f, 1.f).OnComplete([&] { ++done2; });
  TweenHandle h3 = Tw::MoveX(m, 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++done3; });
  StepFrames(30);
  h2.Kill(true);
  h3.Kill();
  EXPECT_EQ(n->position().x, 10.f);
  EXPECT_NEAR(m->position().x, 5.f, 1e-3f);
  // Long enough for the killed tween to have finished, had it still been running.
  StepFrames(60);
  EXPECT_NEAR(m->position().x, 5.f, 1e-3f);
  EXPECT_EQ(done2, 1);
  EXPECT_EQ(done3, 0);
  EXPECT_FALSE(h3.IsActive());
}

TEST_F(TweenTest, KilledBeforeItsFirstAdvanceLeavesNoTrace) {
  Node* n = MakeNode();
  n->SetLocalPosition({1, 1, 1});
  TweenHandle h = Tw::LocalMove(n, {5, 5, 5}, 0.1f);
  h.Kill();
  // 20 frames are well over the 0.1 s (6 frames) the tween would have needed.
  StepFrames(20);
  EXPECT_EQ(n->localPosition(), Vec3(1, 1, 1));
  TweenHandle empty;
  empty.Kill(true);  // empty handles ignore everything
  EXPECT_FALSE(empty.SetEase(Ease::Linear).IsActive());
}

TEST_F(TweenTest, DeadTargetIsDroppedSilentlyAndInactiveTargetStillRuns) {
  Node* gone = MakeNode("gone");
  Node* hidden = MakeNode("hidden");
  int done = 0;
  TweenHandle hg = Tw::Move(gone, {5, 0, 0}, 1.f).OnComplete([&] { ++done; });
  TweenHandle hh = Tw::Move(hidden, {5, 0, 0}, 1.f);
  hidden->SetActive(false);
  // A value tween tied to a component's life.
  struct Holder : ComponentT<Holder> {};
  Node* owner = MakeNode("owner");
  Holder* holder = owner->AddComponent<Holder>();
  float alpha = 1.f;
  int writes = 0;
  // The last argument ties the tween to the holder: once that component is gone, neither lambda
  // may be called. The write counter catches a late call even if it would store the same value.
  TweenHandle hf = Tw::Fade([&] { return alpha; }, [&](float a) { alpha = a, ++writes; }, 0.f, 1.f, holder);
  StepFrames(30);
  float alphaAtDeath = alpha;
  int writesAtDeath = writes;
  EXPECT_LT(alpha, 1.f);
  Node::Destroy(gone);
  Node::Destroy(owner);
  // Checked before any further frame, so the handles must notice the dead targets by themselves.
  EXPECT_FALSE(hg.IsActive());
  EXPECT_FALSE(hf.IsActive());
  StepFrames(60);
  hg.Complete();  // a gone target: no completion either
  EXPECT_EQ(done, 0);
  EXPECT_EQ(alpha, alphaAtDeath);
  EXPECT_EQ(writes, writesAtDeath);
  EXPECT_EQ(hidden->position().x, 5.f);
  EXPECT_FALSE(hh.IsActive());
  // Losing a target is normal, so it must not leave a line in the log.
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
  Node* n = MakeNode();
  Node* other = MakeNode("other");
  TweenHandle chained;
  int chainedDone = 0;
  TweenHandle victim = Tw::MoveZ(other, 100.f, 5.f);
  TweenHandle first = Tw::MoveX(n, 1.f, 0.25f).OnComplete([&] {
    victim.Kill();
    // This has to come before the new tween is made, or it would kill that one as well.
    Tw::Kill(n);  // includes the tween that is completing: harmless
    chained = Tw::MoveY(n, 2.f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
      ++chainedDone;
      // The chained tween is still inside its own completion here, so completing it again must not
      // call back a second time; chainedDone stays at 1.
      Tw::Kill(n, true);
    });
  });
  // 15 frames are the 0.25 s of the first tween, so its completion runs within this call.
  StepFrames(15);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(victim.IsActive());
  float zAtKill = other->position().z;
  EXPECT_TRUE(chained.IsActive());
  EXPECT_EQ(n->position().y, 0.f);  // starts advancing on the next frame
  StepFrames(1);
  // One frame of the chained tween's fifteen: 2 * 1/15.
  EXPECT_NEAR(n->position().y, 2.f / 15.f, 1e-4f);
  StepFrames(14);
  EXPECT_EQ(n->position(), Vec3(1, 2, 0));
  EXPECT_EQ(chainedDone, 1);
  EXPECT_EQ(other->position().z, zAtKill);

  // Killing a target with complete runs every completion once.
  int a = 0, b = 0;
  Tw::LocalMoveX(n, 9.f, 1.f).OnComplete([&] { ++a; });
  Tw::Scale(n, 2.f, 1.f).OnComplete([&] { ++b; });
  EXPECT_TRUE(Tw::IsTweening(n));
  // Kill returns how many tweens it ended; the earlier ones on this node are finished and do not
  // count.
  EXPECT_EQ(Tw::Kill(n, true), 2);
  EXPECT_EQ(n->localPosition().x, 9.f);
  EXPECT_EQ(n->localScale(), Vec3(2.f));
  EXPECT_EQ(a + b, 2);
  EXPECT_FALSE(Tw::IsTweening(n));
}

TEST_F(TweenTest, RelativeAndLoops) {
  Node* n = MakeNode();
  n->SetLocalPosition({3, 0, 0});
  // Relative makes the target an offset from the start: 3 + 2 = 5.
  Tw::LocalMove(n, {2, 0, 0}, 0.5f).SetRelative();
  StepFrames(30);
  EXPECT_EQ(n->localPosition().x, 5.f);

  // Yoyo: out, back, out; loops of Restart jump back to the start.
  Node* y = MakeNode("yoyo");
  TweenHandle h = Tw::MoveX(y, 1.f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
  StepFrames(45);  // 0.75 s: half way back
  EXPECT_NEAR(y->position().x, 0.5f, 1e-3f);
  // A loop is one leg, so going out counts as complete while the way back is still running.
  EXPECT_EQ(h.CompletedLoops(), 1);
  StepFrames(45);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(y->position().x, 1.f);
  Node* r = MakeNode("restart");
  // -1 loops without end, so only the Kill below stops it.
  TweenHandle hr = Tw::MoveX(r, 1.f, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
  StepFrames(75);  // 1.25 s
  // 1.25 s is two loops of 0.5 s plus 0.25 s, half way through the third.
  EXPECT_NEAR(r->position().x, 0.5f, 1e-3f);
  EXPECT_TRUE(hr.IsActive());
  EXPECT_EQ(hr.CompletedLoops(), 2);
  hr.Kill();
}

// Unwrapped angle sampled every frame: each frame turns less than half a turn.
float Unwrap(float prevUnwrapped, float prevRaw, float raw) { return prevUnwrapped + WrapAngle180(raw - prevRaw); }

TEST_F(TweenTest, AdditiveRotationTurnsTheWholeWay) {
  Node* wheel = MakeNode("wheel");
  wheel->SetLocalEulerAngles({0, 0, 30});
  TweenHandle h = Tw::LocalRotateBy(wheel, {0, 0, 3 * 360.f + 90.f}, 3.f);
  // Euler readings wrap at 360, so total adds up the wrapped difference between frames and starts
  // from the same 30 degrees as raw.
  float raw = wheel->localEulerAngles().z, total = raw, maxStep = 0.f;
  int turnsAtHalf = 0;
  for (int frame = 1; frame <= 180; ++frame) {
    StepFrames(1);
    float now = wheel->localEulerAngles().z;
    float next = Unwrap(total, raw, now);
    maxStep = std::max(maxStep, next - total);
    EXPECT_GE(next, total - 1e-3f) << "frame " << frame;  // never turns back
    total = next;
    raw = now;
    if (frame == 90) turnsAtHalf = static_cast<int>((total - 30.f) / 360.f);
  }
  EXPECT_FALSE(h.IsActive());
  EXPECT_NEAR(total - 30.f, 1170.f, 1e-2f);
  // Unwrapping is only valid below half a turn per frame. Out-quad is fastest at the start, where
  // the first frame covers about 13 degrees.
  EXPECT_LT(maxStep, 180.f);
  // 30 + 1170 = 1200 degrees, which is three turns and 120.
  EXPECT_NEAR(wheel->localEulerAngles().z, 120.f, 1e-2f);
  // Out-quad at half time has covered three quarters: 877.5 degrees, two whole turns.
  EXPECT_EQ(turnsAtHalf, 2);
}

TEST_F(TweenTest, AbsoluteRotationTakesTheShortWayAndLookAtFacesTheTarget) {
  Node* n = MakeNode();
  n->SetLocalEulerAngles({0, 10, 0});
  // From 10 to 350 the short way is 20 degrees backwards.
  Tw::LocalRotate(n, {0, 350, 0}, 1.f).SetEase(Ease::Linear);
  StepFrames(30);
  EXPECT_NEAR(WrapAngle180(n->localEulerAngles().y), 0.f, 1e-2f);  // through 0, not 180
  StepFrames(30);
  EXPECT_NEAR(n->localEulerAngles().y, 350.f, 1e-2f);

  Node* turret = MakeNode("turret");
  turret->SetPosition({1, 0, 1});
  TweenHandle h = Tw::LookAt(turret, {1, 0, -5}, 0.5f);
  StepFrames(30);
  EXPECT_FALSE(h.IsActive());
  // The point is at the turret's own x and y, so the direction to it is straight along -Z.
  EXPECT_NEAR(turret->forward().z, -1.f, 1e-4f);

  Node* w = MakeNode("world");
  Node* child = w->CreateChild("child");
  w->SetLocalEulerAngles({0, 90, 0});
  Tw::Rotate(child, {0, 45, 0}, 0.2f);
  StepFrames(12);
  EXPECT_NEAR(child->eulerAngles().y, 45.f, 1e-2f);
  // Tw.Rotate aims at a world rotation: under a parent turned by 90, world 45 is local -45, read
  // as 315.
  EXPECT_NEAR(child->localEulerAngles().y, 315.f, 1e-2f);
}

TEST_F(TweenTest, ValueTweensAndBadInput) {
  ExpectErrors({"Tw.Move: the target is null", "Tw.To: getter and setter are both needed"});
  Vec4 colour(1, 0, 0, 1);
  TweenHandle h =
      Tw::To([&] { return colour; }, [&](Vec4 c) { colour = c; }, Vec4(0, 0, 1, 0), 1.f, nullptr).SetEase(Ease::Linear);
  StepFrames(30);
  EXPECT_NEAR(colour.r, 0.5f, 1e-3f);
  EXPECT_NEAR(colour.b, 0.5f, 1e-3f);
  StepFrames(30);
  EXPECT_EQ(colour, Vec4(0, 0, 1, 0));
  EXPECT_FALSE(h.IsActive());

  float v = 0.f;
  // A duration of 0 must reach the end on the first frame instead of dividing by it.
  TweenHandle instant = Tw::To([&] { return v; }, [&](float x) { v = x; }, 3.f, 0.f, nullptr);
  StepFrames(1);
  EXPECT_EQ(v, 3.f);
  EXPECT_FALSE(instant.IsActive());

  // Bad arguments log an error and still return a handle, an inactive one, so chained setters
  // remain usable.
  EXPECT_FALSE(Tw::Move(nullptr, {1, 1, 1}, 1.f).IsActive());
  EXPECT_TRUE(log->ContainsAt(LogLevel::Error, "Tw.Move: the target is null"));
  EXPECT_FALSE(Tw::To(
                   nullptr, [](float) {}, 1.f, 1.f, nullptr)
                   .IsActive());
  EXPECT_TRUE(log->ContainsPart("getter and setter"));
}

}  // namespace
