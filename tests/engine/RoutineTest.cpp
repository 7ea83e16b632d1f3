/*
 * Runs coroutine routines on a host component, frame by frame, and checks the exact frame at which
 * each step resumes and what ends a routine early. The small routines write to a journal that
 * stamps each note with the current frame, so an expected list fixes both order and timing. Frames
 * advance only through StepFrames, and the expected numbers rest on a step of 1/60 second: a 0.5
 * second wait takes 30 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "support/Fixture.h"

using namespace eng;

namespace {

// Lets a test run code from inside a frame's Update, which is how routines get started or hosts
// destroyed mid-frame.
struct Host : ComponentT<Host> {
  std::function<void()> onUpdate;
  void Update() override {
    // Most tests leave the callback unset, and calling an empty std::function throws.
    if (onUpdate) onUpdate();
  }
};

// Records the frame at which each step of a routine ran.
struct Journal {
  std::vector<std::string> lines;
  void Note(const std::string& what) { lines.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

// The tag is taken by value because the coroutine keeps its own copy across the wait, while the
// journal is only referenced and must outlive the routine.
Routine WaitThenNote(Journal& j, float seconds, std::string tag) {
  j.Note(tag + ":start");
  co_await WaitForSeconds(seconds);
  j.Note(tag + ":end");
}

// Waits before each note, so the first tick comes one frame after the start and never in the
// starting frame.
Routine Ticker(Journal& j, int times) {
  for (int i = 0; i < times; ++i) {
    co_await NextFrame{};
    j.Note("tick");
  }
}

Routine Child(Journal& j) {
  j.Note("child:start");
  co_await WaitForSeconds(0.5f);
  j.Note("child:end");
}

Routine Parent(Journal& j) {
  j.Note("parent:start");
  co_await Child(j);
  j.Note("parent:after-child");
  co_await NextFrame{};
  j.Note("parent:end");
}

class RoutineTest : public fgtest::WorldTest {
 protected:
  Host* MakeHost(const char* name = "host") { return scene->CreateNode(name)->AddComponent<Host>(); }
};

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFrameItsTimeIsUp) {
  Journal j;
  Host* h = MakeHost();
  h->StartRoutine(WaitThenNote(j, 1.f, "a"));  // before the first frame: time 0
  StepFrames(10);
  // Started inside frame 11's Update, at time 11/60: due at frame 71.
  h->onUpdate = [&] {
    if (Time::frameCount() == 11) h->StartRoutine(WaitThenNote(j, 1.f, "b"));
  };
  // Runs to frame 80, past both due frames.
  StepFrames(70);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a:start@0", "b:start@11", "a:end@60", "b:end@71"}));
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameResumeOnTheNextFrame) {
  Journal j;
  Host* h = MakeHost();
  h->onUpdate = [&] {
    if (Time::frameCount() == 3) {
      h->StartRoutine(WaitThenNote(j, 0.f, "zero"));
      h->StartRoutine(Ticker(j, 2));
    }
  };
  StepFrames(6);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"zero:start@3", "zero:end@4", "tick@4", "tick@5"}));
}

TEST_F(RoutineTest, ScaledWaitsStopWithTimeRealtimeWaitsDoNot) {
  Journal j;
  Host* h = MakeHost();
  h->StartRoutine(WaitThenNote(j, 0.5f, "scaled"));
  // The journal is a parameter, not a capture: the lambda object is gone after this statement, and
  // a resumed coroutine would read captures through it.
  h->StartRoutine([](Journal& jj) -> Routine {
    co_await WaitForSecondsRealtime(0.5f);
    jj.Note("real:end");
  }(j));
  Time::SetTimeScale(0.f);
  StepFrames(60);
  // Frames still count while the time scale is 0, so the realtime wait ends at frame 30 and the
  // scaled one has made no progress.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"scaled:start@0", "real:end@30"}));
  Time::SetTimeScale(1.f);
  StepFrames(30);
  // The scaled wait needs its full 30 frames after time resumes at frame 60, hence 90.
  EXPECT_EQ(j.lines.back(), "scaled:end@90");
}

TEST_F(RoutineTest, StopByHandleRoutineAndName) {
  Journal j;
  Host* h = MakeHost();
  RoutineHandle byHandle = h->StartRoutine(WaitThenNote(j, 0.1f, "handle"));
  Routine obj = WaitThenNote(j, 0.1f, "object");
  h->StartRoutine(obj);
  h->StartRoutine("Blink", WaitThenNote(j, 0.1f, "named"));
  RoutineHandle keep = h->StartRoutine("Other", WaitThenNote(j, 0.1f, "kept"));
  EXPECT_TRUE(byHandle.running());
  h->StopRoutine(byHandle);
  h->StopRoutine(obj);
  h->StopRoutine("Blink");
  EXPECT_FALSE(byHandle.running());
  // A stopped routine counts as done even though its body never reached the end.
  EXPECT_TRUE(obj.done());
  // Another host cannot stop what this one runs.
  Host* other = MakeHost("other");
  other->StopRoutine(keep);
  other->StopRoutine("Other");
  StepFrames(10);
  // The three stopped routines leave only their start notes; the kept one ends after 0.1 s, which
  // is 6 frames.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"handle:start@0", "object:start@0", "named:start@0", "kept:start@0",
                                               "kept:end@6"}));
  EXPECT_FALSE(keep.running());
  EXPECT_EQ(scene->RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesDieWithTheirHostsDestroyAndDeactivation) {
  Journal j;
  Host* a = MakeHost("a");
  Host* b = MakeHost("b");
  Node* parent = scene->CreateNode("parent");
  Host* c = parent->CreateChild("c")->AddComponent<Host>();
  RoutineHandle ha = a->StartRoutine(Ticker(j, 100));
  RoutineHandle hb = b->StartRoutine(Ticker(j, 100));
  RoutineHandle hc = c->StartRoutine(Ticker(j, 100));
  StepFrames(1);
  EXPECT_EQ(j.lines.size(), 3u);
  Node::Destroy(a);             // the component alone
  b->node()->SetActive(false);  // its own node
  parent->SetActive(false);     // an ancestor
  EXPECT_FALSE(ha.running());
  EXPECT_FALSE(hb.running());
  EXPECT_FALSE(hc.running());
  b->node()->SetActive(true);  // coming back does not revive them
  parent->SetActive(true);
  StepFrames(5);
  EXPECT_EQ(j.lines.size(), 3u);

  // Destroyed in the middle of a frame: stops before it runs again.
  Host* d = MakeHost("d");
  RoutineHandle hd = d->StartRoutine(Ticker(j, 100));
  // The routine was due to tick in this same frame, so an unchanged journal shows that destruction
  // during Update comes ahead of the resume.
  d->onUpdate = [&] { Node::Destroy(d->node()); };
  StepFrames(3);
  EXPECT_FALSE(hd.running());
  EXPECT_EQ(j.lines.size(), 3u);

  // An inactive host cannot start one.
  b->node()->SetActive(false);
  EXPECT_FALSE(b->StartRoutine(Ticker(j, 1)).running());
  EXPECT_TRUE(log->ContainsPart("couldn't be started because the game object 'b' is inactive"));

  // A node whose routines are all gone, and that was deactivated since, stops new ones all the same.
  b->node()->SetActive(true);
  RoutineHandle again = b->StartRoutine(Ticker(j, 100));
  StepFrames(1);
  EXPECT_EQ(j.lines.size(), 4u);
  // Switched off and on with no frame between, so the stop has to happen in the deactivation
  // itself, not at the next step.
  b->node()->SetActive(false);
  b->node()->SetActive(true);
  EXPECT_FALSE(again.running());
  StepFrames(2);
  EXPECT_EQ(j.lines.size(), 4u);
}

TEST_F(RoutineTest, ParentWaitsForItsChild) {
  Journal j;
  Host* h = MakeHost();
  RoutineHandle p = h->StartRoutine(Parent(j));
  StepFrames(40);
  // The parent resumes in the frame its child finishes, 30, and its own NextFrame adds one more.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"parent:start@0", "child:start@0", "child:end@30",
                                               "parent:after-child@30", "parent:end@31"}));
  EXPECT_FALSE(p.running());

  // Stopping the parent stops the child it waits on.
  Journal k;
  RoutineHandle p2 = h->StartRoutine(Parent(k));
  StepFrames(10);
  h->StopRoutine(p2);
  StepFrames(40);
  // Started at frame 40, the child was due at 70; the run goes on to frame 90, so a surviving
  // child would have left its end note.
  EXPECT_EQ(k.lines, (std::vector<std::string>{"parent:start@40", "child:start@40"}));
}

}  // namespace
