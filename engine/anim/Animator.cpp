/*
 * Runs a per-layer state machine over a shared, immutable controller and fires the timed events
 * its clips cross. Update takes each layer in turn: EvaluateTransitions may switch the state, then
 * Advance moves its clock, sending events through FireWindow, FireEvents and Dispatch. Event
 * callbacks can re-enter any public method or destroy the animator, so the Fired result and the
 * epoch of each state entry tell the callers what is still valid. Parameter values live in slots
 * indexed by the controller, and paramsVersion_ lets idle layers skip their transition checks.
 * SetController, or a later Rebind, sizes slots_ and runs_ to the controller before anything
 * indexes them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
constexpr int kMaxHops = 32;   // next-state chains followed in one frame
constexpr int kMaxWraps = 64;  // loops whose events fire in one frame; the rest are skipped
// Shared by all animators and only counted up, so a state entry never reuses a number, even after
// ResetRuns has wiped a layer's run.
uint64_t g_epoch = 0;

const AnimController& EmptyController() {
  static const AnimController empty;
  return empty;
}
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}
}  // namespace

std::string Animator::Owner() const { return node() ? node()->name() : std::string("Animator"); }

void Animator::LoadFields(const Fields& fields) {
  speed = fields.GetFloat("speed", speed);
  keepStateOnDisable = fields.GetBool("keepStateOnDisable", keepStateOnDisable);
  // Any one of these keys builds a whole new controller and rebinds; without them only speed and
  // the flag change and playback carries on.
  if (fields.Has("layers") || fields.Has("states") || fields.Has("parameters"))
    SetController(AnimController::FromFields(fields, Owner()));
}

void Animator::SetController(AnimController controller) {
  controller.Validate(Owner());
  controller_ = std::make_shared<const AnimController>(std::move(controller));
  Rebind();
}

const AnimController& Animator::controller() const { return controller_ ? *controller_ : EmptyController(); }

void Animator::Awake() {
  // A fresh copy starts from the defaults, whatever its original was doing.
  if (controller_) Rebind();
}

// OnDisable arms the flag, so a first enable does not rebind. The flag is cleared even when
// keepStateOnDisable prevents the reset.
void Animator::OnEnable() {
  if (resetOnEnable_ && !keepStateOnDisable && controller_) Rebind();
  resetOnEnable_ = false;
}

void Animator::OnDisable() { resetOnEnable_ = true; }

void Animator::Rebind() {
  ResetParameters();
  ResetRuns();
  stopped_ = false;
}

void Animator::ResetParameters() {
  bools_.clear();
  floats_.clear();
  ints_.clear();
  triggers_.clear();
  slots_.assign(controller_ ? controller_->paramNames.size() : 0, ParamSlot{});
  // The slots were replaced without going through Slot(), so the version is bumped by hand;
  // otherwise a layer could still count as quiet.
  ++paramsVersion_;
  if (!controller_) return;
  for (const AnimParamDef& p : controller_->parameters) {
    switch (p.type) {
      case AnimParamType::Bool: SetBool(p.name, p.defaultValue != 0.f); break;
      case AnimParamType::Float: SetFloat(p.name, p.defaultValue); break;
      // Defaults are stored as floats: an int drops its fraction (2.9 becomes 2), and a bool is
      // true for anything but 0.
      case AnimParamType::Int: SetInteger(p.name, static_cast<int>(p.defaultValue)); break;
      case AnimParamType::Trigger: break;
    }
  }
}

void Animator::ResetRuns() {
  runs_.assign(controller_ ? controller_->layers.size() : 0, LayerRun{});
  for (size_t i = 0; i < runs_.size(); ++i) {
    int def = controller_->layers[i].defaultIndex;
    // A layer with no default stays at state -1, which Advance passes over; a transition with a
    // negative fromIndex can still bring it into a state.
    if (def >= 0) Enter(static_cast<int>(i), def, 0.f);
  }
}

// Every state change goes through here. The new epoch makes quietEpoch stale and tells a running
// FireEvents that its layer has moved, even when the same state is entered again.
void Animator::Enter(int layer, int state, float time) {
  LayerRun& run = runs_[static_cast<size_t>(layer)];
  run.state = state;
  run.time = time;
  run.loops = 0;
  run.ended = false;
  run.epoch = ++g_epoch;
}

// ---------------------------------------------------------------- playback

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  // runs_ is empty while there is no controller, so getting past this check also means controller_
  // can be dereferenced.
  if (layer < 0 || static_cast<size_t>(layer) >= runs_.size()) {
    Log::Warning("Animator '" + Owner() + "': Play('" + std::string(state) + "'): there is no layer " +
                 std::to_string(layer));
    return;
  }
  const AnimLayerDef& def = controller_->layers[static_cast<size_t>(layer)];
  int index = def.IndexOf(state);
  if (index < 0) {
    Log::Warning("Animator '" + Owner() + "': Play: no state '" + std::string(state) + "' on layer " +
                 std::to_string(layer));
    return;
  }
  const AnimState& st = def.states[static_cast<size_t>(index)];
  // NaN, infinite and negative positions all start the clip at 0.
  float nt = std::isfinite(normalizedTime) && normalizedTime > 0.f ? normalizedTime : 0.f;
  int loops = 0;
  float time;
  // For a looping clip the whole part becomes finished loops: 2.25 on a 4 s clip gives loops 2 and
  // time 1. Otherwise 1.7 is cut to 1, and the next advance fires events lying exactly at the end
  // and finishes the clip.
  if (st.loop) {
    loops = static_cast<int>(std::floor(nt));
    time = (nt - static_cast<float>(loops)) * st.length;
  } else {
    time = std::min(nt, 1.f) * st.length;
  }
  Enter(layer, index, time);
  // Set after Enter, which zeroes the loop count.
  runs_[static_cast<size_t>(layer)].loops = loops;
  stopped_ = false;
}

void Animator::StopPlayback() { stopped_ = true; }

void Animator::Update() {
  if (stopped_ || !controller_) return;
  // Only event callbacks can remove the animator or replace its controller; Advance says so.
  const AnimController* ctrl = controller_.get();
  float dt = Time::deltaTime() * speed;
  // Written as a negation so that NaN becomes 0 too. With dt at 0 transitions are still evaluated,
  // but Advance moves nothing.
  if (!(dt > 0.f)) dt = 0.f;
  for (size_t li = 0; li < ctrl->layers.size(); ++li) {
    // Checked for each layer because a callback on an earlier one may have called StopPlayback.
    if (stopped_) return;
    EvaluateTransitions(static_cast<int>(li));
    // On false the animator may already be destroyed, so no member may be touched after this.
    if (!Advance(static_cast<int>(li), dt)) return;
  }
}

// Takes at most one transition per call, the first in list order whose conditions all hold; one
// with no conditions always holds.
void Animator::EvaluateTransitions(int layer) {
  const AnimLayerDef& def = controller_->layers[static_cast<size_t>(layer)];
  LayerRun& run = runs_[static_cast<size_t>(layer)];
  // What the transitions look at (the state and the parameters) is as it was when none was taken.
  if (run.quietEpoch == run.epoch && run.quietParams == paramsVersion_) return;
  for (const AnimTransition& t : def.transitions) {
    // A negative fromIndex matches whatever state the layer is in.
    if (t.fromIndex >= 0 && t.fromIndex != run.state) continue;
    bool ok = true, usesTrigger = false;
    for (const AnimCondition& c : t.conditions) {
      // Validate gave every condition's name a slot.
      const ParamSlot& v = slots_[static_cast<size_t>(c.paramIndex)];
      switch (c.kind) {
        case AnimConditionKind::Trigger:
          usesTrigger = true;
          ok = ok && v.trigger;
          break;
        case AnimConditionKind::Bool: ok = ok && v.b == c.value; break;
        case AnimConditionKind::FloatGreater: ok = ok && v.f > c.threshold; break;
        case AnimConditionKind::FloatLess: ok = ok && v.f < c.threshold; break;
        // The threshold is truncated, so 2.9 matches the integer 2.
        case AnimConditionKind::IntEquals: ok = ok && v.i == static_cast<int>(c.threshold); break;
      }
    }
    if (!ok) continue;
    // A condition that simply stays true must not restart its state every frame.
    if (!usesTrigger && t.toIndex == run.state) continue;
    // Triggers are cleared only once the whole transition is accepted, so one that fails another
    // condition stays set. Layers evaluated later no longer see a used trigger, and Slot() bumps
    // the version so that they look again.
    for (const AnimCondition& c : t.conditions)
      if (c.kind == AnimConditionKind::Trigger) Slot(c.paramIndex).trigger = false;
    Enter(layer, t.toIndex, 0.f);
    return;
  }
  // Recorded only when nothing was taken. After a transition the new state has a fresh epoch and
  // gets its own check next frame.
  run.quietEpoch = run.epoch;
  run.quietParams = paramsVersion_;
}

// Consumes dt for one layer, passing through as many loops or follow-on states as it covers. True
// means the animator and controller are intact, even if a callback moved the layer and the rest of
// its dt was dropped.
bool Animator::Advance(int layer, float dt) {
  const AnimController* ctrl = controller_.get();
  const size_t li = static_cast<size_t>(layer);
  for (int hops = 0; dt > 0.f; ++hops) {
    if (li >= runs_.size()) return true;
    // A copy, because callbacks may rewrite runs_; its epoch identifies the entry this pass
    // belongs to.
    const LayerRun run = runs_[li];
    if (run.state < 0) return true;
    const AnimState& st = ctrl->layers[li].states[static_cast<size_t>(run.state)];
    // Holds the state in place, and keeps a zero speed away from the division below.
    if (st.speed <= 0.f) return true;
    const float len = st.length;
    float t0 = run.time, t1 = run.time + dt * st.speed;
    if (st.loop) {
      int wraps = 0;
      // With length 1, time 0.75 and an advance of 2.5, t1 is 3.25: the windows are [0.75, 1), [0,
      // 1), [0, 1) and finally [0, 0.25), leaving loops up by 3 and time at 0.25.
      while (t1 >= len) {
        if (Fired f = FireWindow(layer, st, t0, len, false, run.epoch); f != Fired::All) return f != Fired::Gone;
        t1 -= len;
        t0 = 0.f;
        runs_[li].loops += 1;
        runs_[li].time = 0.f;
        if (++wraps >= kMaxWraps && t1 >= len) {
          // Past the cap, whole loops are counted without events: with length 0.5 and t1 at 10.25,
          // skip is 20 and 0.25 remains.
          float skip = std::floor(t1 / len);
          runs_[li].loops += static_cast<int>(skip);
          t1 -= skip * len;
        }
      }
      // The end is left out because the next frame's window starts there, so an event exactly at
      // t1 fires once.
      if (Fired f = FireWindow(layer, st, t0, t1, false, run.epoch); f != Fired::All) return f != Fired::Gone;
      runs_[li].time = t1;
      return true;
    }
    // A finished clip holds here without repeating its last events, until a transition, Play or
    // Rebind enters a state.
    if (run.ended) return true;
    if (t1 < len) {
      if (Fired f = FireWindow(layer, st, t0, t1, false, run.epoch); f != Fired::All) return f != Fired::Gone;
      runs_[li].time = t1;
      return true;
    }
    // The clip ends this frame: its last events, then the next state with the time left over.
    if (Fired f = FireWindow(layer, st, t0, len, true, run.epoch); f != Fired::All) return f != Fired::Gone;
    runs_[li].time = len;
    runs_[li].ended = true;
    // The hop limit ends a ring of zero-length states, which would hand dt on undiminished for
    // ever.
    if (st.nextIndex < 0 || hops >= kMaxHops) return true;
    // Turns leftover clip time back into frame time: length 1, time 0.75, dt 0.5 and speed 2 give
    // t1 1.75, so 0.375 is left for the next state.
    dt = (t1 - len) / st.speed;
    Enter(layer, st.nextIndex, 0.f);
  }
  return true;
}

Animator::Fired Animator::FireEvents(int layer, const AnimState& state, float from, float to, bool closed,
                                     uint64_t epoch) {
  const size_t li = static_cast<size_t>(layer);
  for (const AnimEvent& e : state.events) {
    if (e.time < from) continue;
    // Stopping at the first event past the window relies on events being sorted by ascending time.
    if (closed ? e.time > to : e.time >= to) break;
    // Callbacks that ask for the time see the event's moment rather than the previous frame's.
    runs_[li].time = e.time;
    // A callback may destroy the animator or replace its controller (and with it `state`).
    Weak<Animator> self(this);
    // The extra reference keeps `state` and the action string alive through the dispatch, and
    // stops a new controller from reusing the old address and passing the comparison below.
    std::shared_ptr<const AnimController> keep = controller_;
    Dispatch(e.action);
    // self is tested first, since controller_ cannot be read once the animator is gone.
    if (!self || controller_ != keep) return Fired::Gone;
    if (li >= runs_.size() || runs_[li].epoch != epoch) return Fired::Moved;
  }
  return Fired::All;
}

void Animator::Dispatch(const std::string& action) {
  Weak<Animator> self(this);
  bool handled = node() && node()->SendMessage(action);
  if (!self) return;
  // Matching callbacks are copied out because they may edit the listener list or destroy the
  // animator. One removed by an earlier callback therefore still runs this time, while one added
  // waits for the next event.
  std::vector<std::function<void()>> callbacks;
  for (const Listener& l : listeners_.items)
    if (l.action == action) callbacks.push_back(l.callback);
  for (auto& cb : callbacks) cb();
  if (!handled && callbacks.empty() && self)
    Log::Warning("Animator '" + Owner() + "': event '" + action + "' has no receiver");
}

// ---------------------------------------------------------------- parameters

void Animator::SetTrigger(std::string_view name) {
  // Names the controller lacks go to a side list that transitions never read; Rebind empties it.
  if (int s = SlotOf(name); s >= 0)
    Slot(s).trigger = true;
  else if (!IsTriggerSet(name))
    triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  if (int s = SlotOf(name); s >= 0)
    Slot(s).trigger = false;
  else
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
  if (int s = SlotOf(name); s >= 0) return slots_[static_cast<size_t>(s)].trigger;
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int s = SlotOf(name); s >= 0)
    Slot(s).b = value;
  else
    bools_[std::string(name)] = value;
}
bool Animator::GetBool(std::string_view name) const {
  if (int s = SlotOf(name); s >= 0) return slots_[static_cast<size_t>(s)].b;
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
void Animator::SetFloat(std::string_view name, float value) {
  // Slot() bumps the version even for an equal value, so setting a known parameter every frame
  // makes every layer re-evaluate its transitions.
  if (int s = SlotOf(name); s >= 0)
    Slot(s).f = value;
  else
    floats_[std::string(name)] = value;
}
float Animator::GetFloat(std::string_view name) const {
  if (int s = SlotOf(name); s >= 0) return slots_[static_cast<size_t>(s)].f;
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int s = SlotOf(name); s >= 0)
    Slot(s).i = value;
  else
    ints_[std::string(name)] = value;
}
int Animator::GetInteger(std::string_view name) const {
  if (int s = SlotOf(name); s >= 0) return slots_[static_cast<size_t>(s)].i;
  auto it = ints_.find(name);
  return it != ints_.end() ? it->second : 0;
}

// ---------------------------------------------------------------- state

int Animator::layerCount() const { return static_cast<int>(runs_.size()); }

// The reference points into the controller, so copy the name if it must outlive a SetController
// call.
const std::string& Animator::CurrentState(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= runs_.size()) return EmptyName();
  int s = runs_[static_cast<size_t>(layer)].state;
  if (s < 0) return EmptyName();
  return controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}

float Animator::NormalizedTime(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= runs_.size()) return 0.f;
  const LayerRun& run = runs_[static_cast<size_t>(layer)];
  if (run.state < 0) return 0.f;
  float len = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)].length;
  // A zero-length clip has no fraction to divide out, so it reads as not started or finished.
  if (len <= 0.f) return run.ended ? 1.f : 0.f;
  return static_cast<float>(run.loops) + run.time / len;
}

float Animator::ClipProgress(int layer) const {
  float nt = NormalizedTime(layer);
  if (layer < 0 || static_cast<size_t>(layer) >= runs_.size()) return 0.f;
  const LayerRun& run = runs_[static_cast<size_t>(layer)];
  if (run.state < 0) return 0.f;
  // Taking the loops off 2.25 leaves 0.25; the clamp absorbs rounding at the ends.
  return std::clamp(nt - static_cast<float>(run.loops), 0.f, 1.f);
}

float Animator::StateTime(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= runs_.size()) return 0.f;
  return runs_[static_cast<size_t>(layer)].time;
}

// ---------------------------------------------------------------- listeners

int Animator::AddEventListener(std::string action, std::function<void()> callback) {
  // Ids start at 1, so 0 marks a refused callback and removing it matches nothing.
  if (!callback) return 0;
  int id = listeners_.nextId++;
  listeners_.items.push_back({id, std::move(action), std::move(callback)});
  return id;
}

void Animator::RemoveEventListener(int id) {
  auto& v = listeners_.items;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Listener& l) { return l.id == id; }), v.end());
}

void Animator::RemoveEventListeners(std::string_view action) {
  auto& v = listeners_.items;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Listener& l) { return l.action == action; }), v.end());
}

}  // namespace eng
