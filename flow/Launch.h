#pragma once
// The start-up component: configures the process, loads the tables, starts the pool and the world,
// switches to the Main state, and then owns the per-frame and fixed-step ticks of the process-wide
// managers and forwards focus changes and quit to the offline-earnings manager.
#include "base/Singleton.h"

class Launch : public SingletonComponent<Launch> {
 public:
  void InitClient();
  void InitLogic();

 protected:
  // Replaces the base duplicate check.
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnApplicationQuit() override;
  void OnApplicationFocus(bool focus) override;
};
