#pragma once
// The frame clock. The Scene advances it once a frame; game code reads it statically, the way the
// game was designed to (Time.deltaTime and friends).
#include <cstdint>

namespace eng {

class Time {
 public:
  static float deltaTime() { return s_.deltaTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static float timeScale() { return s_.timeScale; }
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0.f ? 0.f : scale; }
  // Scaled seconds since start (stops while the time scale is 0).
  static double time() { return s_.time; }
  static double unscaledTime() { return s_.unscaledTime; }
  // Seconds since start by the frames stepped, whatever the time scale.
  static double realtimeSinceStartup() { return s_.unscaledTime; }
  static float fixedDeltaTime() { return kFixedStep; }
  static int64_t frameCount() { return s_.frameCount; }
  // True while the fixed step runs: deltaTime then reads the fixed step.
  static bool inFixedStep() { return s_.inFixedStep; }

  static constexpr float kFixedStep = 0.02f;

  // Engine side: called by Scene::Step.
  static void BeginFrame(float unscaledDt);
  static void EnterFixedStep();
  static void LeaveFixedStep();
  static void Reset();  // back to zero (test fixtures, a new scene run)

 private:
  struct State {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float frameDelta = 0.f;  // deltaTime of the frame, restored after the fixed step
    float timeScale = 1.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
  };
  static State s_;
};

}  // namespace eng
