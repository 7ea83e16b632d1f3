#pragma once
// Delayed routines as C++20 coroutines, hosted by a component:
//
//   eng::Routine Blink(Node* n) {
//     for (;;) { n->SetActive(!n->activeSelf()); co_await eng::WaitForSeconds(0.5f); }
//   }
//   handle = StartRoutine("Blink", Blink(node));
//
// Waits: WaitForSeconds (scaled time), WaitForSecondsRealtime (unscaled), NextFrame, and another
// Routine (runs it as a child on the same host and resumes when it ends). A Routine object is a
// shared reference to one coroutine: copies refer to the same run, so it can be stopped by it.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SmallBlocks.h"
#include "engine/core/StdCompat.h"

namespace eng {

class Component;

namespace detail {
struct RoutineState;
}

class Routine {
 public:
  struct promise_type;
  using Handle = eng::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

  bool valid() const { return state_ != nullptr; }
  bool done() const;
  const std::shared_ptr<detail::RoutineState>& state() const { return state_; }

  // Awaiting a routine inside another runs it as a child.
  bool await_ready() const noexcept;
  void await_suspend(eng::coroutine_handle<> parent);
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<detail::RoutineState> state_;
};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(eng::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(eng::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(eng::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

// What StartRoutine returns; reads as not running once the routine has ended or been stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  std::shared_ptr<detail::RoutineState> lock() const { return state_.lock(); }
  bool operator==(const RoutineHandle& o) const { return lock() == o.lock(); }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

namespace detail {

enum class WaitKind { None, Seconds, Realtime, Frame, Child };

struct RoutineState {
  Routine::Handle coro;
  std::string name;
  Weak<Component> host;
  WaitKind wait = WaitKind::None;
  double wakeAt = 0.0;
  long long wakeFrame = 0;
  std::shared_ptr<RoutineState> child;
  RoutineState* parent = nullptr;
  bool started = false;
  bool finished = false;
  bool stopped = false;
  bool running = false;  // inside resume right now
  ~RoutineState();
};

// Resumes the routine (and the chain below it) once; returns false when it has ended.
void Resume(RoutineState& s);
// The state whose coroutine is running now (for the awaitables).
RoutineState* CurrentRoutine();

}  // namespace detail

struct Routine::promise_type {
  // Routines start and end many times a second: their frames are recycled.
  static void* operator new(std::size_t size) { return SmallBlocks::Allocate(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { SmallBlocks::Free(frame, size); }

  detail::RoutineState* state = nullptr;
  Routine get_return_object();
  eng::suspend_always initial_suspend() noexcept { return {}; }
  eng::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception();
};

}  // namespace eng
