#pragma once
// A stand-in for an animation controller: it poses nothing itself, it keeps the state a renderer
// poses a model from (the current state of each layer and how far into it the clip is) and it
// runs the clips' timed events, which is what game logic hangs on.
//
// Per frame (in Update, scaled time times speed): each layer first takes the first transition
// whose conditions hold (a trigger is used up by the transition that takes it), then its clip
// advances. An event fires when playback crosses its time: `node()->SendMessage(action)` and every
// callback added for that action. A clip that does not loop holds at its end, or goes on to its
// next state; a loop wraps and its events fire again every loop.
//
// Like the engine it stands in for, it returns to its default states (parameters reset) when its
// node is re-activated, unless keepStateOnDisable is set.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimController.h"
#include "engine/core/Component.h"

namespace eng {

class Animator : public ComponentT<Animator> {
 public:
  float speed = 1.f;
  bool keepStateOnDisable = false;

  void LoadFields(const Fields& fields) override;
  // Installs a controller (validated) and starts every layer in its default state.
  void SetController(AnimController controller);
  const AnimController& controller() const;

  // ---- playback
  // Starts a state from normalizedTime (0 = the clip's start) on a layer.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.f);
  // Freezes playback until the next Play or Rebind.
  void StopPlayback();
  bool isPlaying() const { return !stopped_; }
  // Back to the default states at time 0, parameters to their defaults, triggers cleared.
  void Rebind();

  // ---- parameters (a name needs no declaring; unknown names read false / 0)
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // ---- what is playing (for the renderer and for tests)
  int layerCount() const;
  // Name of the state playing on the layer; empty when there is none.
  const std::string& CurrentState(int layer = 0) const;
  bool IsState(std::string_view state, int layer = 0) const { return CurrentState(layer) == state; }
  // Loops done plus the fraction of the current one: 2.25 is a quarter into the third loop. A
  // clip that does not loop reads 1 once it has ended.
  float NormalizedTime(int layer = 0) const;
  // Where the pose is, from 0 (clip start) to 1 (clip end).
  float ClipProgress(int layer = 0) const;
  // Seconds into the current loop of the clip.
  float StateTime(int layer = 0) const;

  // ---- event callbacks, in the order added
  int AddEventListener(std::string action, std::function<void()> callback);
  void RemoveEventListener(int id);
  void RemoveEventListeners(std::string_view action);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct LayerRun {
    int state = -1;
    float time = 0.f;  // seconds into the current loop
    int loops = 0;
    bool ended = false;  // a clip that does not loop has reached its end
    uint64_t epoch = 0;  // bumped whenever the layer enters a state
    // The state entry and parameter values under which no transition was found: until either
    // changes, none will be.
    uint64_t quietEpoch = 0;
    uint64_t quietParams = 0;
  };
  // The layers' runs. Every Update reads them, and most animators have one layer: that one is
  // kept inside the animator rather than in a block of its own.
  class Runs {
   public:
    size_t size() const { return count_; }
    LayerRun& operator[](size_t i) { return i == 0 ? first_ : more_[i - 1]; }
    const LayerRun& operator[](size_t i) const { return i == 0 ? first_ : more_[i - 1]; }
    void assign(size_t n, const LayerRun& run) {
      count_ = n;
      first_ = run;
      more_.assign(n > 1 ? n - 1 : 0, run);
    }

   private:
    LayerRun first_;
    size_t count_ = 0;
    std::vector<LayerRun> more_;
  };
  struct Listener {
    int id;
    std::string action;
    std::function<void()> callback;
  };
  // Callbacks belong to the object that added them: a clone starts without any.
  struct ListenerList {
    std::vector<Listener> items;
    int nextId = 1;
    ListenerList() = default;
    ListenerList(const ListenerList&) {}
    ListenerList& operator=(const ListenerList&) { return *this; }
  };

  void Enter(int layer, int state, float time);
  void ResetRuns();
  void ResetParameters();
  void EvaluateTransitions(int layer);
  // False when an event callback removed the animator or replaced its controller.
  bool Advance(int layer, float dt);
  enum class Fired { All, Moved, Gone };
  // Fires the events of the state with times in [from, to) (or [from, to] when closed): Moved
  // when a callback moved the layer to another state, Gone when one removed the animator or
  // replaced its controller.
  Fired FireWindow(int layer, const AnimState& state, float from, float to, bool closed, uint64_t epoch) {
    // Most frames cross no event: that much is told without a call.
    for (const AnimEvent& e : state.events) {
      if (e.time < from) continue;
      if (closed ? e.time > to : e.time >= to) return Fired::All;
      return FireEvents(layer, state, from, to, closed, epoch);
    }
    return Fired::All;
  }
  Fired FireEvents(int layer, const AnimState& state, float from, float to, bool closed, uint64_t epoch);
  void Dispatch(const std::string& action);
  std::string Owner() const;

  // The value of each of the controller's parameter names (AnimController::paramNames); each
  // kind of parameter has its own values, as the maps below do.
  struct ParamSlot {
    bool b = false;
    bool trigger = false;
    float f = 0.f;
    int i = 0;
  };
  // Slot of a name, or -1 when the controller does not know it.
  int SlotOf(std::string_view name) const { return controller_ ? controller_->ParamIndex(name) : -1; }
  ParamSlot& Slot(int s) {
    ++paramsVersion_;
    return slots_[static_cast<size_t>(s)];
  }

  std::shared_ptr<const AnimController> controller_;
  Runs runs_;
  bool stopped_ = false;  // beside the runs: every Update reads both
  std::vector<ParamSlot> slots_;
  // Bumped whenever a parameter slot may have changed.
  uint64_t paramsVersion_ = 1;
  // Parameters under names the controller does not know.
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::vector<std::string> triggers_;
  ListenerList listeners_;
  bool initialised_ = false;
  bool resetOnEnable_ = false;
};

}  // namespace eng
