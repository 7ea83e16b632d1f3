#pragma once
// Time away from the game. The application stamps the time whenever it loses focus or quits, and
// the world lifecycle whenever it clears a world; on return (and at every world start) the
// absence since the stamp is counted, capped, broadcast as OfflineTimeGain (the world lifecycle
// turns it into money while the game runs) and, when long enough, offered again by the offline
// window. CEO skills lengthen the cap and raise the share paid automatically.
#include <cstdint>

#include "base/Singleton.h"

class OfflineMgr : public Singleton<OfflineMgr> {
 public:
  static constexpr const char* OFFLINE_DATE_KEY = "OfflineDate";

  // Unix seconds of the last stamp; 0 = never stamped.
  int64_t m_offlineDate = 0;
  // Pause events before the first world start are ignored.
  bool hasInit = false;
  int maxOffTime = 300;
  int showWindowTime = 60;
  float rewardMul = 0.1f;

  int64_t OfflineDate() const { return m_offlineDate; }
  // Stores the stamp under "OfflineDate" at once.
  void SetOfflineDate(int64_t value);

  // Reads the stamp. A stored text that is not a decimal integer, or a negative one, cannot be a
  // stamp of ours: it counts as no stamp, so it never pays, and the next stamp replaces it.
  void Init();
  // The world is cleared for a switch: the player is here, so the time is stamped and the next
  // world's start counts only real time away, never the minutes just played.
  void Clear();
  void InitMsg() {}
  void ClearMsg() {}

  // Seconds away since the stamp, at most the cap; negative when the clock was set back.
  int64_t CountOffTime();
  // true: stamp now. false: count the absence, re-stamp, broadcast it, maybe open the window.
  void OnPause(bool pause);
  // Share of the full income paid automatically for the time away.
  float GetOffTimeRewardMul();

 private:
  // The offline window offers the absence again (it stays shut when the building earns nothing).
  void OpenOfflineWindow(int64_t offTime);
};
