#pragma once
#include <functional>
#include <string>

#include "base/GameState.h"
#include "base/Singleton.h"

// Scene switching. The game runs in one scene; this is kept for completeness of the frame.
class LoadSceneMgr : public Singleton<LoadSceneMgr> {
 public:
  void Init() {}
  void Clear() {}
  void LoadScene(const std::string& sceneName, GameState nextState, bool syn);

  // How a scene is loaded: synchronously, and as a progress query for the delayed path. The app
  // installs the real loader; the default loads nothing and reports done at once.
  struct Loader {
    std::function<void(const std::string&)> loadNow;
    // Starts a load and returns a progress query (0..1).
    std::function<std::function<float()>(const std::string&)> loadAsync;
  };
  static void SetLoader(Loader loader);

 private:
  void LoadSceneSyn(const std::string& sceneName, GameState nextState);
  void LoadSceneAsyn(const std::string& sceneName, GameState nextState);
};
