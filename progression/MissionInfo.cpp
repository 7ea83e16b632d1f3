/*
 * Takes one slot from assignment through progress to payout, with missionData deciding the mode:
 * when set, the figures come from the table row and a global counter; when null, from the slot's
 * own keys. MissionMgr must build its row list before the slots, since the constructor looks its
 * row up there. Completion empties the slot before MissionMgr refills it, so any new mission is in
 * place when MissionComplete is broadcast.
 */
#include "progression/MissionInfo.h"
#include "base/Lang.h"

#include "base/LocalSave.h"
#include "base/Send.h"
#include "base/Util.h"
#include "engine/log/Log.h"
#include "engine/text/NumText.h"
#include "engine/text/Rounding.h"
#include "engine/text/TextParse.h"
#include "progression/CurrencyMgr.h"
#include "progression/MissionData.h"
#include "progression/MissionMgr.h"
#include "refdata/RefMission.h"

namespace {

std::string SlotKey(const char* base, int index) { return base + std::to_string(index); }

// Progress and targets are whole numbers written without exponent.
std::string WholeText(double value) { return eng::FormatNumber(value, "0"); }

}  // namespace

// MissionMgr writes counters under this key and RefreshData reads them back; changing the format
// would leave saved progress unread.
std::string MissionInfo::CounterKey(::MissionType type, int factorId) {
  std::string key = EnumName(type);
  if (factorId != 0) key.append("_").append(std::to_string(factorId));
  return key;
}

double MissionInfo::ReadNumber(const std::string& key) {
  double value = 0.0;
  return Util::TryDoubleParse(LocalSave::GetString(key, "0"), value) ? value : 0.0;
}

MissionInfo::MissionInfo(int index) : MissionIndex(index) {
  m_dataID = LocalSave::GetInt(SlotKey(MISSION_DATA_ID_KEY, MissionIndex), 0);
  // 0 is "no row"; never look it up, so a stray row keyed 0 cannot claim every empty slot.
  if (m_dataID != 0) missionData = MissionMgr::Instance()->GetMissionData(m_dataID);
  RefreshData();
}

void MissionInfo::SetDataID(int value) {
  m_dataID = value;
  LocalSave::SetInt(SlotKey(MISSION_DATA_ID_KEY, MissionIndex), value);
}

void MissionInfo::SetCurValue(double value) {
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  m_curValue = eng::RoundHalfEven(value);
  if (!missionData) LocalSave::SetString(SlotKey(MISSION_CUR_KEY, MissionIndex), WholeText(m_curValue));
}

void MissionInfo::SetTargetValue(double value) {
  m_targetValue = eng::RoundHalfEven(value);
  LocalSave::SetString(SlotKey(MISSION_TARGET_KEY, MissionIndex), WholeText(m_targetValue));
}

void MissionInfo::SetReward(int value) {
  m_reward = value;
  LocalSave::SetInt(SlotKey(MISSION_REWARD_KEY, MissionIndex), value);
}

void MissionInfo::SetMissionType(::MissionType value) {
  m_type = value;
  LocalSave::SetInt(SlotKey(MISSION_TYPE_KEY, MissionIndex), static_cast<int32_t>(value));
}

void MissionInfo::RefreshData() {
  if (missionData) {
    // Table missions save nothing per slot: the row and the global counter say it all.
    const RefMission* ref = missionData->refMission;
    m_targetValue = ref->Condition;
    m_reward = ref->RewardValue;
    m_type = ref->MissionType;
    m_curValue = ReadNumber(CounterKey(ref->MissionType, ref->FactorId));
    return;
  }
  m_targetValue = ReadNumber(SlotKey(MISSION_TARGET_KEY, MissionIndex));
  m_reward = LocalSave::GetInt(SlotKey(MISSION_REWARD_KEY, MissionIndex), 0);
  m_type = static_cast<::MissionType>(LocalSave::GetInt(SlotKey(MISSION_TYPE_KEY, MissionIndex), 0));
  m_curValue = ReadNumber(SlotKey(MISSION_CUR_KEY, MissionIndex));
}

// The slot must hold no table row here: with missionData set, the closing RefreshData would put
// the row's figures over the ones just given.
void MissionInfo::SetData(::MissionType _type, double _target, int _reward) {
  SetMissionType(_type);
  SetTargetValue(_target);
  SetReward(_reward);
  SetCurValue(0.0);
  RefreshData();
}

void MissionInfo::SetData(std::shared_ptr<MissionData> data) {
  missionData = std::move(data);
  SetDataID(missionData ? missionData->refMission->MissionId : 0);
  // This 0 does not last: RefreshData replaces it with the row's counter, so a counter already at
  // 8 shows as 8.
  SetCurValue(0.0);
  RefreshData();
}

void MissionInfo::AddValue(double value) {
  if (missionData) {
    // The value is not used. For Attack and UnLockRoad reports MissionMgr raises the counter
    // before it walks the slots, so reading it again picks up the new progress.
    RefreshData();
    return;
  }
  SetCurValue(CurValue() + value);
}

// An empty slot has target 0, which a progress of 0 would already meet; the second test keeps it
// from paying out.
bool MissionInfo::CanComplete() const { return m_curValue >= m_targetValue && m_targetValue > 0; }

void MissionInfo::CompleteMission() {
  if (!CanComplete()) return;
  // Target 0 and type Null mark the slot as free, so the finished mission's type no longer keeps
  // MissionMgr from choosing that kind again.
  SetTargetValue(0.0);
  SetMissionType(::MissionType::Null);
  if (missionData) missionData->SetMissionState(::MissionState::Complete);
  missionData.reset();
  SetDataID(0);
  CurrencyMgr* currency = CurrencyMgr::Instance();
  currency->SetDiamond(currency->Diamond() + Reward());
  // Comes after the payout, which still reads the reward, and before the refill, which may save
  // the next mission's reward in this same slot.
  SetReward(0);
  MissionMgr::Instance()->MissionComplete(this);
  Send::SendMsg(SendType::MissionComplete, MissionIndex);
}

std::string MissionInfo::GetDesc() const {
  if (missionData) return Lang::Pick(missionData->refMission->Desc, missionData->refMission->DescZh);
  switch (m_type) {
    case ::MissionType::PlayTime: return Lang::Get("mission.playTime");
    case ::MissionType::Earn: return Lang::Get("mission.earn");
    case ::MissionType::Spend: return Lang::Get("mission.spend");
    default: return "";
  }
}
