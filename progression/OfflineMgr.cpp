/*
 * Measures time away as the gap between a saved stamp and the present, and passes the capped
 * result on. Init has to load the stamp first, since Clear and OnPause do nothing until hasInit is
 * set. A pause writes the stamp; a resume counts from it, stamps again and only then broadcasts.
 */
#include "progression/OfflineMgr.h"

#include <algorithm>
#include <string>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "base/TimeStamp.h"
#include "engine/log/Log.h"
#include "progression/CEOMgr.h"
#include "progression/ProgressionLinks.h"

void OfflineMgr::SetOfflineDate(int64_t value) {
  m_offlineDate = value;
  LocalSave::SetString(OFFLINE_DATE_KEY, std::to_string(value));
}

void OfflineMgr::Init() {
  const std::string text = LocalSave::GetString(OFFLINE_DATE_KEY, "0");
  int64_t stamp = 0;
  if (!LocalSave::TryParseLong(text, &stamp) || stamp < 0) {
    eng::Log::Warning("OfflineDate is not a time stamp, counted as none: " + text);
    stamp = 0;
  }
  m_offlineDate = stamp;
  hasInit = true;
}

// Stamping before Init has read the store would overwrite the saved stamp and lose the absence it
// marks.
void OfflineMgr::Clear() {
  if (hasInit) SetOfflineDate(TimeStamp::Now(true));
}

// With maxOffTime 300 and an AwayTime addition of 10 the cap is 300 + 600 = 900, so 2000 seconds
// away count as 900.
int64_t OfflineMgr::CountOffTime() {
  const int64_t now = TimeStamp::Now(true);
  const int64_t elapsed = m_offlineDate == 0 ? 0 : now - m_offlineDate;
  // The AwayTime skill counts in minutes.
  const float capSeconds =
      static_cast<float>(maxOffTime) + 60.f * CEOMgr::Instance()->GetTypeAddition(CEOSkillType::AwayTime);
  const int64_t cap = static_cast<int64_t>(capSeconds);
  return std::min(elapsed, cap);
}

void OfflineMgr::OnPause(bool pause) {
  if (!hasInit) return;
  if (pause) {
    SetOfflineDate(TimeStamp::Now(true));
    return;
  }
  const int64_t offTime = CountOffTime();
  eng::Log::Info("OffTime :" + std::to_string(offTime));
  // Re-stamping at once means an absence is never counted twice.
  SetOfflineDate(TimeStamp::Now(true));
  Send::SendMsg(SendType::OfflineTimeGain, offTime);
  if (offTime >= showWindowTime) OpenOfflineWindow(offTime);
}

float OfflineMgr::GetOffTimeRewardMul() {
  return rewardMul * (1.f + CEOMgr::Instance()->GetTypeAddition(CEOSkillType::AwayProfit));
}

void OfflineMgr::OpenOfflineWindow(int64_t offTime) { ProgressionLinks::OpenOfflineWindow(offTime); }
