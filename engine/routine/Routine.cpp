/*
 * Runs coroutines one step at a time and records what each is waiting for. Resume makes a routine
 * current, and the awaitables, called inside that step, write the wait kind and wake time into the
 * current state. Awaited outside Resume, they record nothing.
 */
#include "engine/routine/Routine.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace eng {
namespace detail {

namespace {
RoutineState* g_current = nullptr;
}

RoutineState* CurrentRoutine() { return g_current; }

RoutineState::~RoutineState() {
  // final_suspend leaves an ended coroutine suspended with its frame alive, so the frame is freed
  // here, also when the routine was stopped halfway.
  if (coro) coro.destroy();
}

void Resume(RoutineState& s) {
  if (s.finished || s.stopped || !s.coro) return;
  // Resume nests when a routine awaits a child, so the outer state is put back afterwards. wait is
  // cleared before resuming because the step itself sets the next one.
  RoutineState* prev = g_current;
  g_current = &s;
  s.running = true;
  s.started = true;
  s.wait = WaitKind::None;
  s.coro.resume();
  s.running = false;
  g_current = prev;
  if (s.coro.done()) s.finished = true;
}

}  // namespace detail

Routine Routine::promise_type::get_return_object() {
  auto st = std::allocate_shared<detail::RoutineState>(SmallBlockAllocator<detail::RoutineState>());
  st->coro = Routine::Handle::from_promise(*this);
  // A plain pointer: the state owns the frame this promise lives in, so a shared one would form a
  // cycle.
  state = st.get();
  return Routine(st);
}

// Logs and returns, so the routine then counts as finished and nothing reaches Resume's caller.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
}

bool Routine::done() const { return !state_ || state_->finished || state_->stopped; }

bool Routine::await_ready() const noexcept { return !state_ || state_->finished || state_->stopped; }

void Routine::await_suspend(eng::coroutine_handle<>) {
  detail::RoutineState* cur = detail::CurrentRoutine();
  if (!cur) return;
  // The parent stays suspended even if the child ends at once.
  cur->wait = detail::WaitKind::Child;
  cur->child = state_;
  state_->parent = cur;
  state_->host = cur->host;
  // The child runs at once, up to its first wait, like a freshly started routine.
  detail::Resume(*state_);
}

void WaitForSeconds::await_suspend(eng::coroutine_handle<>) {
  if (auto* cur = detail::CurrentRoutine()) {
    cur->wait = detail::WaitKind::Seconds;
    cur->wakeAt = Time::time() + seconds;
    cur->wakeFrame = Time::frameCount() + 1;  // a wait, even of 0 s, always lasts into a later frame
  }
}

void WaitForSecondsRealtime::await_suspend(eng::coroutine_handle<>) {
  if (auto* cur = detail::CurrentRoutine()) {
    cur->wait = detail::WaitKind::Realtime;
    cur->wakeAt = Time::unscaledTime() + seconds;
    cur->wakeFrame = Time::frameCount() + 1;
  }
}

void NextFrame::await_suspend(eng::coroutine_handle<>) {
  if (auto* cur = detail::CurrentRoutine()) {
    cur->wait = detail::WaitKind::Frame;
    cur->wakeFrame = Time::frameCount() + 1;
  }
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->finished && !s->stopped;
}

}  // namespace eng
