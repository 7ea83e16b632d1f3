#pragma once
// The guided start: for a new player's first steps, a pointer at the one thing to tap and one line
// saying why (open the free floor, collect, level up), then the next goal with its price and how
// long it takes at today's income. Shown once: the step reached is saved, so a restart goes on
// from there, and the line's Skip ends it for good.
#include <string>

#include "engine/core/Object.h"

namespace eng {
class Button;
class Node;
class Text;
}  // namespace eng

class GuideProxy {
 public:
  enum class Step { TapFreeFloor = 0, Collect = 1, LevelUp = 2, NextGoal = 3, Done = 4 };
  static constexpr const char* GUIDE_STEP = "GUIDE_STEP";
  // Seconds the next goal stays up before the guide ends by itself.
  static constexpr float kGoalSeconds = 12.f;

  explicit GuideProxy(eng::Node* item);
  ~GuideProxy();
  GuideProxy(const GuideProxy&) = delete;
  GuideProxy& operator=(const GuideProxy&) = delete;

  static Step Stored();
  void OnOpen();
  void OnClose();
  // Every frame of the main screen: moves on when the player has done the step, places the
  // pointer on its target and writes the line.
  void Update();
  void Skip();

  Step step = Step::TapFreeFloor;
  eng::Weak<eng::Node> ItemGO;
  eng::Weak<eng::Node> pointer;
  eng::Weak<eng::Text> txtLine;
  eng::Weak<eng::Button> btnSkip;

  // The node the pointer shows now, or none.
  eng::Node* Target() const { return target_.get(); }

 private:
  void SetStep(Step s);
  // What the current step asks for, or an empty line when nothing is to be shown right now.
  std::string Line(eng::Node*& target) const;
  void Place(eng::Node* target);
  eng::Weak<eng::Node> target_;
  float goalShown_ = 0.f;
  float bob_ = 0.f;
  bool open_ = false;
};
