/*
 * Turns prefab fields or chained builder calls into a controller whose parts refer to each other
 * by name. FromFields reads parameters and layers and finishes with Validate; code that uses the
 * builder calls has to call Validate itself. Validate drops or repairs bad entries and resolves
 * names to indices, first within each layer and then for the parameters all layers share. Changing
 * states, transitions or parameters afterwards can leave those indices stale until it runs again.
 */
#include "engine/anim/AnimController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "engine/core/Fields.h"
#include "engine/log/Log.h"

namespace eng {

namespace {

void Warn(std::string_view owner, const std::string& what) {
  Log::Warning("Animator '" + std::string(owner) + "': " + what);
}

// The match is exact, so "any" in lower case is taken as a state's name.
bool IsAny(const std::string& from) { return from.empty() || from == "Any" || from == "AnyState"; }

std::string Lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for a negative char, which UTF-8
  // bytes can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One condition from an object holding "trigger", "bool"+"value", "float"+"greater"/"less" or
// "int"+"equals". False when it names none of them.
bool ReadCondition(const Fields& f, AnimCondition& out) {
  // The first key found wins, so an object with both "trigger" and "bool" yields only the trigger.
  // Further conditions belong in the "conditions" list.
  if (f.Has("trigger")) {
    out.kind = AnimConditionKind::Trigger;
    out.param = f.GetString("trigger", "");
  } else if (f.Has("bool")) {
    out.kind = AnimConditionKind::Bool;
    out.param = f.GetString("bool", "");
    out.value = f.GetBool("value", true);
  } else if (f.Has("float")) {
    out.param = f.GetString("float", "");
    // "less" wins when both bounds are given; with neither, the condition is greater than 0.
    if (f.Has("less")) {
      out.kind = AnimConditionKind::FloatLess;
      out.threshold = f.GetFloat("less", 0.f);
    } else {
      out.kind = AnimConditionKind::FloatGreater;
      out.threshold = f.GetFloat("greater", 0.f);
    }
  } else if (f.Has("int")) {
    out.kind = AnimConditionKind::IntEquals;
    out.param = f.GetString("int", "");
    out.threshold = static_cast<float>(f.GetInt("equals", 0));
  } else {
    return false;
  }
  // A key with an empty name counts as no condition. out is already partly written then, so
  // callers must discard it on false.
  return !out.param.empty();
}

AnimLayerDef ReadLayer(const Fields& f, std::string_view owner) {
  AnimLayerDef layer;
  layer.name = f.GetString("name", "");
  layer.defaultState = f.GetString("default", "");
  for (auto& s : f.GetObjects("states")) {
    AnimState st;
    st.name = s->GetString("name", "");
    st.length = s->GetFloat("length", 1.f);
    st.loop = s->GetBool("loop", false);
    st.next = s->GetString("next", "");
    st.speed = s->GetFloat("speed", 1.f);
    for (auto& e : s->GetObjects("events")) st.events.push_back({e->GetFloat("time", 0.f), e->GetString("action", "")});
    layer.states.push_back(std::move(st));
  }
  for (auto& t : f.GetObjects("transitions")) {
    AnimTransition tr;
    tr.from = t->GetString("from", "");
    tr.to = t->GetString("to", "");
    AnimCondition c;
    // No warning here, since a transition may keep all its conditions in the list below. One that
    // ends up with none is dropped by Validate.
    if (ReadCondition(*t, c)) tr.conditions.push_back(c);
    for (auto& cf : t->GetObjects("conditions")) {
      AnimCondition more;
      if (ReadCondition(*cf, more))
        tr.conditions.push_back(more);
      else
        Warn(owner, "a condition of the transition to '" + tr.to + "' names no parameter");
    }
    layer.transitions.push_back(std::move(tr));
  }
  return layer;
}

}  // namespace

// Linear search for an exact name; the first match wins, and -1 means none.
int AnimLayerDef::IndexOf(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

// A negative index means layer 0, and a gap is filled with empty layers: Layer(2) on a new
// controller makes 0, 1 and 2. Growing can move the layers, so don't hold an earlier reference
// across a call with a higher index.
AnimLayerDef& AnimController::Layer(int index) {
  if (index < 0) index = 0;
  if (static_cast<size_t>(index) >= layers.size()) layers.resize(static_cast<size_t>(index) + 1);
  return layers[static_cast<size_t>(index)];
}

AnimController& AnimController::AddState(std::string name, float length, bool loop, std::string next, int layer) {
  AnimState st;
  st.name = std::move(name);
  st.length = length;
  st.loop = loop;
  st.next = std::move(next);
  Layer(layer).states.push_back(std::move(st));
  return *this;
}

// The state must have been added before, or the event is dropped with a warning.
AnimController& AnimController::AddEvent(std::string_view state, float time, std::string action, int layer) {
  AnimLayerDef& l = Layer(layer);
  int i = l.IndexOf(state);
  if (i < 0) {
    Warn("controller", "AddEvent: no state '" + std::string(state) + "'");
    return *this;
  }
  l.states[static_cast<size_t>(i)].events.push_back({time, std::move(action)});
  return *this;
}

// The state may be added later, as the name is only looked up in Validate.
AnimController& AnimController::SetDefault(std::string state, int layer) {
  Layer(layer).defaultState = std::move(state);
  return *this;
}

AnimController& AnimController::AddTriggerTransition(std::string to, std::string trigger, std::string from, int layer) {
  AnimTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions.push_back({AnimConditionKind::Trigger, std::move(trigger), true, 0.f});
  return AddTransition(std::move(t), layer);
}

AnimController& AnimController::AddBoolTransition(std::string to, std::string param, bool value, std::string from,
                                                  int layer) {
  AnimTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions.push_back({AnimConditionKind::Bool, std::move(param), value, 0.f});
  return AddTransition(std::move(t), layer);
}

AnimController& AnimController::AddTransition(AnimTransition transition, int layer) {
  Layer(layer).transitions.push_back(std::move(transition));
  return *this;
}

AnimController& AnimController::AddParameter(std::string name, AnimParamType type, float defaultValue) {
  parameters.push_back({std::move(name), type, defaultValue});
  return *this;
}

// The order of steps matters: states are filtered first because indices point into the final list,
// and parameters are gathered last so that dropped transitions add no names.
bool AnimController::Validate(std::string_view owner) {
  bool clean = true;
  auto warn = [&](const std::string& what) {
    Warn(owner, what);
    clean = false;
  };
  for (size_t li = 0; li < layers.size(); ++li) {
    AnimLayerDef& l = layers[li];
    const std::string where = " on layer " + std::to_string(li);
    // States: named, unique, with a usable length.
    std::set<std::string> seen;
    std::vector<AnimState> kept;
    for (AnimState& st : l.states) {
      if (st.name.empty()) {
        warn("a state without a name was dropped" + where);
        continue;
      }
      if (!seen.insert(st.name).second) {
        warn("state '" + st.name + "' is defined twice" + where + "; the first is kept");
        continue;
      }
      if (!std::isfinite(st.length) || st.length < 0.f) {
        warn("state '" + st.name + "' has a bad length; 0 is used");
        st.length = 0.f;
      }
      // Runs after the length repair, so a looping state with a NaN length gets 0 and then loses
      // its loop as well.
      if (st.loop && st.length <= 0.f) {
        warn("state '" + st.name + "' loops with no length; it plays once");
        st.loop = false;
      }
      if (!std::isfinite(st.speed) || st.speed < 0.f) {
        warn("state '" + st.name + "' has a bad speed; 1 is used");
        st.speed = 1.f;
      }
      for (AnimEvent& e : st.events) {
        // With length 0.8, an event at 1.2 moves to 0.8, and on a looping clip the step below then
        // takes it to 0. A NaN time becomes 0, as clamp cannot repair it.
        if (!std::isfinite(e.time) || e.time < 0.f || e.time > st.length) {
          warn("event '" + e.action + "' of state '" + st.name + "' lies outside the clip; it is moved inside");
          e.time = std::isfinite(e.time) ? std::clamp(e.time, 0.f, st.length) : 0.f;
        }
        // On a looping clip the end is the next loop's start.
        if (st.loop && e.time >= st.length) e.time = 0.f;
      }
      // Sorted only once the times are final; the stable sort keeps events at the same time in
      // their written order.
      std::stable_sort(st.events.begin(), st.events.end(),
                       [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
      kept.push_back(std::move(st));
    }
    l.states = std::move(kept);
    // A second pass, because next may name a state that comes later in the list.
    for (AnimState& st : l.states) {
      st.nextIndex = st.next.empty() ? -1 : l.IndexOf(st.next);
      if (!st.next.empty() && st.nextIndex < 0)
        warn("state '" + st.name + "' goes on to unknown state '" + st.next + "'");
      if (st.loop && !st.next.empty()) st.nextIndex = -1;  // a loop never ends
    }
    // An empty default quietly means the first state; an unknown one falls back to it with a
    // warning. A layer without states gets -1.
    l.defaultIndex = l.defaultState.empty() ? (l.states.empty() ? -1 : 0) : l.IndexOf(l.defaultState);
    if (!l.defaultState.empty() && l.defaultIndex < 0) {
      warn("default state '" + l.defaultState + "' is unknown" + where);
      l.defaultIndex = l.states.empty() ? -1 : 0;
    }
    std::vector<AnimTransition> transitions;
    for (AnimTransition& t : l.transitions) {
      t.toIndex = l.IndexOf(t.to);
      t.fromIndex = IsAny(t.from) ? -1 : l.IndexOf(t.from);
      if (t.toIndex < 0) {
        warn("a transition to unknown state '" + t.to + "' was dropped" + where);
        continue;
      }
      // fromIndex is -1 both for any state and for an unknown name, so the text decides. Without
      // this check a misspelt from would let the transition start from every state.
      if (!IsAny(t.from) && t.fromIndex < 0) {
        warn("a transition from unknown state '" + t.from + "' was dropped" + where);
        continue;
      }
      // All conditions must hold, which an empty list would do at every moment.
      if (t.conditions.empty()) {
        warn("the transition to '" + t.to + "' has no condition and was dropped" + where);
        continue;
      }
      transitions.push_back(std::move(t));
    }
    l.transitions = std::move(transitions);
  }
  // Declared Speed and IsRun plus conditions on Attack and IsRun give Attack, IsRun, Speed, so
  // IsRun has slot 1. An undeclared name gets a slot without a warning.
  paramNames.clear();
  for (const AnimParamDef& p : parameters) paramNames.push_back(p.name);
  for (const AnimLayerDef& l : layers)
    for (const AnimTransition& t : l.transitions)
      for (const AnimCondition& c : t.conditions) paramNames.push_back(c.param);
  std::sort(paramNames.begin(), paramNames.end());
  paramNames.erase(std::unique(paramNames.begin(), paramNames.end()), paramNames.end());
  // Slots are assigned only now, since sorting and removing duplicates moves the names.
  for (AnimLayerDef& l : layers)
    for (AnimTransition& t : l.transitions)
      for (AnimCondition& c : t.conditions) c.paramIndex = ParamIndex(c.param);
  return clean;
}

// Binary search, so it relies on the sorted names from Validate; before that the list is empty and
// the result is -1.
int AnimController::ParamIndex(std::string_view name) const {
  auto it = std::lower_bound(paramNames.begin(), paramNames.end(), name);
  if (it == paramNames.end() || *it != name) return -1;
  return static_cast<int>(it - paramNames.begin());
}

AnimController AnimController::FromFields(const Fields& fields, std::string_view owner) {
  AnimController c;
  for (auto& p : fields.GetObjects("parameters")) {
    AnimParamDef def;
    def.name = p->GetString("name", "");
    std::string type = Lower(p->GetString("type", "bool"));
    if (type == "bool") {
      def.type = AnimParamType::Bool;
      // Defaults of every type share one float, so true is stored as 1 and false as 0. A trigger
      // reads no default and stays at 0.
      def.defaultValue = p->GetBool("default", false) ? 1.f : 0.f;
    } else if (type == "float" || type == "int") {
      def.type = type == "float" ? AnimParamType::Float : AnimParamType::Int;
      def.defaultValue = p->GetFloat("default", 0.f);
    } else if (type == "trigger") {
      def.type = AnimParamType::Trigger;
    } else {
      Warn(owner, "parameter '" + def.name + "' has unknown type '" + type + "'");
      continue;
    }
    if (def.name.empty()) {
      Warn(owner, "a parameter without a name was dropped");
      continue;
    }
    c.parameters.push_back(std::move(def));
  }
  auto layerFields = fields.GetObjects("layers");
  // A non-empty "layers" list hides any states at the top. With neither, the controller has no
  // layers.
  if (!layerFields.empty()) {
    for (auto& lf : layerFields) c.layers.push_back(ReadLayer(*lf, owner));
  } else if (fields.Has("states")) {
    c.layers.push_back(ReadLayer(fields, owner));
  }
  // The result can be ignored: problems have been logged, and the repaired controller is returned
  // either way.
  c.Validate(owner);
  return c;
}

}  // namespace eng
