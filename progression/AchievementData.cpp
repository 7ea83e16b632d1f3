/*
 * Counts reported values towards the goal of one table row and writes every change of count or
 * state straight to LocalSave. Reports enter through AddValue, which sends a message when the goal
 * is reached; Complete then claims the row and has the owning group recount its bonus. AddValue,
 * Complete and Skip act only in the Doing state, which is what makes the other two states final.
 */
#include "progression/AchievementData.h"

#include <string>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "engine/text/NumText.h"
#include "engine/text/Rounding.h"
#include "progression/AchievementInfo.h"
#include "refdata/RefAchievement.h"

// The row must be non-null and outlive this object: InitData already needs its Index to build the
// save keys.
AchievementData::AchievementData(std::weak_ptr<AchievementInfo> info, const RefAchievement* ref)
    : achInfo(std::move(info)), refAchievement(ref) {
  InitData();
}

std::string AchievementData::Key(const char* pattern) const { return eng::Format(pattern, refAchievement->Index); }

void AchievementData::SetCurValue(int value) {
  m_curValue = value;
  LocalSave::SetInt(Key(ACHIEVEMENT_CUR_VALUE_KEY), value);
}

void AchievementData::SetState(AchievementState value) {
  m_state = value;
  LocalSave::SetInt(Key(ACHIEVEMENT_STATE_KEY), static_cast<int32_t>(value));
}

void AchievementData::InitData() {
  m_curValue = LocalSave::GetInt(Key(ACHIEVEMENT_CUR_VALUE_KEY), 0);
  // The default 1 is Doing, so a row that was never saved starts out counting.
  m_state = static_cast<AchievementState>(LocalSave::GetInt(Key(ACHIEVEMENT_STATE_KEY), 1));
}

int AchievementData::GetCondition() const {
  // A Difficulty of 1.5 and a Condition of 5 give 7.5, so the goal is 7.
  float condition = refAchievement->Difficulty * static_cast<float>(refAchievement->Condition);
  return eng::TruncToInt(condition);
}

void AchievementData::AddValue(AchievementType type, int value) {
  if (type != refAchievement->AchievementType || State() != AchievementState::Doing) return;
  // Reports beyond the goal are dropped.
  if (CurValue() >= GetCondition()) return;
  // The sum is not capped at the goal. With a goal of 10 and a count of 8, a report of 5 saves 13
  // and sends the message once; the next report is dropped above.
  SetCurValue(CurValue() + value);
  if (State() == AchievementState::Doing && CurValue() >= GetCondition())
    Send::SendMsg(SendType::AchievementCanComplete);
}

bool AchievementData::CanComplete() const { return State() == AchievementState::Doing && CurValue() >= GetCondition(); }

void AchievementData::Complete() {
  if (!CanComplete()) return;
  SetState(AchievementState::Complete);
  if (auto info = achInfo.lock()) info->CheckProfit();
}

void AchievementData::Skip() {
  if (State() == AchievementState::Doing) SetState(AchievementState::Skip);
}

float AchievementData::GetProgress() const {
  return static_cast<float>(CurValue()) / static_cast<float>(GetCondition());
}
