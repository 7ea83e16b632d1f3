#pragma once
// The world lifecycle: which world is current, the fixed start and stop orders of every
// world-scoped manager, world switching, the first-launch record, and the money for time spent in
// the background.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Box.h"
#include "base/CurrentWorld.h"
#include "base/Singleton.h"
#include "battle/RoadMsg.h"

class LevelMgr : public Singleton<LevelMgr> {
 public:
  std::string GAMELV = "GAMELV";
  std::string ONCETIME = "ONCETIME";
  bool m_OnceTime = false;
  int levelMax = CurrentWorld::kWorlds;
  bool IsStart = false;
  std::vector<RoadMsg> roadMsgs;

  // The current world lives in base/CurrentWorld so that the layers below can read it.
  int GameLv() const { return CurrentWorld::GameLv(); }
  void SetGameLv(int value);
  bool OnceTime() const { return m_OnceTime; }
  void SetOnceTime(bool value);

  void Init();
  void InitLv();
  void Clear();
  void GoToWorld(int Lv);
  void RefreshWindowModel();
  void RefreshWindowData();
  void InitMsg();
  void ClearMsg();
  void OnOfflineTimeGain(const Objs& _objs);
  void OffTimeGain(int64_t offTime);

  // Observer of the start and stop steps, by name ("CameraMgr.Init", ...): diagnostics and tests.
  std::function<void(std::string_view step)> onStep;

 private:
  void Step(std::string_view name);
};
