#pragma once
// What an Animator plays: layers of named states, each a clip of some length with timed events,
// and the transitions between them. A controller is plain data; build it in code or read it from
// prefab fields:
//
//   "parameters":  [{"name": "IsRun", "type": "bool", "default": false}]        (bool float int trigger)
//   "layers": [{"name": "Base", "default": "Idle",
//     "states": [{"name": "Attack", "length": 0.8, "loop": false, "next": "Idle", "speed": 1,
//                 "events": [{"time": 0.4, "action": "Shoot"}]}],
//     "transitions": [{"from": "Idle", "to": "Attack", "trigger": "Attack"},
//                     {"to": "Run", "bool": "IsRun", "value": true},
//                     {"to": "Walk", "float": "Speed", "greater": 0.1},
//                     {"to": "Hit", "conditions": [{"trigger": "Hit"}, {"bool": "Alive", "value": true}]}]}]
//
// A single layer may be written without "layers": "default", "states" and "transitions" at the top.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Fields;

struct AnimEvent {
  float time = 0.f;  // seconds into the clip
  std::string action;
};

struct AnimState {
  std::string name;
  float length = 1.f;  // seconds
  bool loop = false;
  // Played when a clip that does not loop reaches its end; empty holds the last pose.
  std::string next;
  float speed = 1.f;
  std::vector<AnimEvent> events;  // kept sorted by time
  int nextIndex = -1;             // resolved by Validate
};

enum class AnimConditionKind { Trigger, Bool, FloatGreater, FloatLess, IntEquals };

struct AnimCondition {
  AnimConditionKind kind = AnimConditionKind::Trigger;
  std::string param;
  bool value = true;      // Bool
  float threshold = 0.f;  // FloatGreater, FloatLess, IntEquals
  int paramIndex = -1;    // into AnimController::paramNames, resolved by Validate
};

struct AnimTransition {
  std::string from;  // empty (or "Any"): from whatever state is playing
  std::string to;
  std::vector<AnimCondition> conditions;  // all must hold
  int fromIndex = -1;                     // resolved by Validate; -1 any
  int toIndex = -1;
};

struct AnimLayerDef {
  std::string name;
  std::string defaultState;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  int defaultIndex = -1;  // resolved by Validate
  int IndexOf(std::string_view state) const;
};

enum class AnimParamType { Bool, Float, Int, Trigger };

struct AnimParamDef {
  std::string name;
  AnimParamType type = AnimParamType::Bool;
  float defaultValue = 0.f;
};

class AnimController {
 public:
  std::vector<AnimLayerDef> layers;
  std::vector<AnimParamDef> parameters;
  // Every parameter name that is declared or that a condition reads, sorted (set by Validate):
  // an Animator keeps their values in slots instead of looking names up every frame.
  std::vector<std::string> paramNames;
  // Slot of a name in paramNames, or -1.
  int ParamIndex(std::string_view name) const;

  // ---- building in code (each makes the layer when it is missing)
  AnimLayerDef& Layer(int index);
  AnimController& AddState(std::string name, float length, bool loop, std::string next = {}, int layer = 0);
  AnimController& AddEvent(std::string_view state, float time, std::string action, int layer = 0);
  AnimController& SetDefault(std::string state, int layer = 0);
  AnimController& AddTriggerTransition(std::string to, std::string trigger, std::string from = {}, int layer = 0);
  AnimController& AddBoolTransition(std::string to, std::string param, bool value, std::string from = {},
                                    int layer = 0);
  AnimController& AddTransition(AnimTransition transition, int layer = 0);
  AnimController& AddParameter(std::string name, AnimParamType type, float defaultValue = 0.f);

  // Resolves names and repairs what cannot be played, with a warning naming owner for each
  // problem. Returns true when there was nothing to repair.
  bool Validate(std::string_view owner);

  // Reads a controller from an Animator's prefab fields (validated).
  static AnimController FromFields(const Fields& fields, std::string_view owner);
};

}  // namespace eng
