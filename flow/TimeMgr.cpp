/*
 * Counts minutes of play for the current world and supplies the time as stamps and text. Init
 * loads the counters of the world in LevelMgr, so the world number must be set first; Update then
 * adds frame time and stores each full minute.
 */
#include "flow/TimeMgr.h"

#include <ctime>

#include "base/PlayStats.h"
#include "base/Send.h"
#include "base/TimeStamp.h"
#include "battle/RoadMgr.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "flow/LevelMgr.h"
#include "progression/MissionType.h"

// The world number is part of the key: in world 2 the minutes are kept under "CountMinute2".
void TimeMgr::SetCountMinute(int v) {
  m_countMinute = v;
  eng::Prefs::SetInt(COUNT_MINUTE_KEY + level, v);
}

void TimeMgr::SetCountDay(int v) {
  m_countDay = v;
  eng::Prefs::SetInt(COUNT_DAY_KEY + level, v);
}

void TimeMgr::Init() {
  level = std::to_string(LevelMgr::Instance()->GameLv());
  m_countMinute = eng::Prefs::GetInt(COUNT_MINUTE_KEY + level, 0);
  m_countDay = eng::Prefs::GetInt(COUNT_DAY_KEY + level, 0);
}

void TimeMgr::Update() {
  // Total play time uses unscaled time and is reported before the floor check, so it also grows
  // while no floor is open.
  PlayStats::Played(eng::Time::unscaledDeltaTime());
  if (RoadMgr::Instance()->m_RoadFLV < 0) return;
  countTime += eng::Time::deltaTime();
  if (countTime >= 60.0f) {
    SetCountMinute(m_countMinute + 1);
    // Starts again from zero: at 60.02 seconds one minute is counted and the 0.02 is dropped.
    countTime = 0.f;
    Send::SendMsg(SendType::MissionValueAdd, MissionType::PlayTime, 1.0, 0);
    LogEvent();
  }
}

int64_t TimeMgr::GetTimeStamp(bool bflag) { return TimeStamp::Now(bflag); }

void TimeMgr::LogEvent() {
  eng::Log::Info("【log】day :" + std::to_string(m_countDay) + ",minute : " + std::to_string(m_countMinute));
}

std::string TimeMgr::GetTimeDesc() {
  std::time_t t = static_cast<std::time_t>(eng::Clock::NowSeconds());
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  // A 12-hour clock with its marker: 14:05:09 ends as "02:05:09 PM".
  std::strftime(buf, sizeof buf, "%m/%d/%Y %I:%M:%S %p", &tm);
  return buf;
}
