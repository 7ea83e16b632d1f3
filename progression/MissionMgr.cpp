#include "progression/MissionMgr.h"

#include <algorithm>
#include <array>
#include <span>

#include <algorithm>
#include <string>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "engine/log/Log.h"
#include "engine/text/Rounding.h"
#include "engine/time/Random.h"
#include "progression/MissionData.h"
#include "progression/MissionInfo.h"
#include "progression/ProgressionLinks.h"
#include "progression/RewardIncome.h"
#include "refdata/RefMission.h"

MissionMgr::MissionMgr() : randomTypeList{::MissionType::PlayTime, ::MissionType::Earn, ::MissionType::Spend} {}

void MissionMgr::InitList() {
  missionDataList.clear();
  for (const auto& entry : RefMission::cacheMap)
    missionDataList.push_back(std::make_shared<MissionData>(entry.ref.get()));
  InitCurMission();
  RefreshMissionTip();
}

void MissionMgr::InitMsg() {
  Send::RegisterMsg(SendType::MissionValueAdd, BroadcastCallBack(this, &MissionMgr::MissionValueAdd));
}

void MissionMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::MissionValueAdd, BroadcastCallBack(this, &MissionMgr::MissionValueAdd));
}

void MissionMgr::Init() {
  InitList();
  InitMsg();
}

void MissionMgr::Clear() {
  CurMissionList.clear();
  missionDataList.clear();
  ClearMsg();
}

void MissionMgr::InitCurMission() {
  // Built from the store every time; a second build without a Clear must not grow the list.
  CurMissionList.clear();
  for (int i = 0; i < maxSelectMission; ++i) {
    auto slot = std::make_shared<MissionInfo>(i);
    if (slot->TargetValue() == 0) SetMissionInfo(slot.get());
    CurMissionList.push_back(std::move(slot));
  }
}

std::shared_ptr<MissionInfo> MissionMgr::GetMissionInfo(int index) const {
  for (const auto& info : CurMissionList)
    if (info->MissionIndex == index) return info;
  return nullptr;
}

std::shared_ptr<MissionData> MissionMgr::GetMissionData(int missionID) const {
  for (const auto& data : missionDataList)
    if (data->refMission->MissionId == missionID) return data;
  return nullptr;
}

bool MissionMgr::HasCurrentType(::MissionType type) const {
  for (const auto& info : CurMissionList)
    if (info->MissionType() == type) return true;
  return false;
}

bool MissionMgr::CanWorkOn(const RefMission& row) {
  // Attack rows name a floor by number (FactorId = floor index + 1).
  if (row.MissionType == ::MissionType::Attack) return row.FactorId >= 1 && ProgressionLinks::FloorOpen(row.FactorId - 1);
  return true;
}

void MissionMgr::SetMissionInfo(MissionInfo* _info) {
  if (!_info) return;
  for (const auto& data : missionDataList) {
    if (data->MissionState() != ::MissionState::Idle) continue;
    // Only the first waiting row is considered: rows keep their table order. A row the player
    // cannot work on yet (a floor not bought) waits like one whose type is current.
    if (!HasCurrentType(data->refMission->MissionType) && CanWorkOn(*data->refMission)) {
      data->SetMissionState(::MissionState::Doing);
      _info->SetData(data);
      return;
    }
    break;
  }

  double income = RewardIncome::PerSecond();
  std::vector<::MissionType> candidates = randomTypeList;
  auto drop = [&candidates](::MissionType type) {
    candidates.erase(std::remove(candidates.begin(), candidates.end(), type), candidates.end());
  };
  if (income == 0) {
    drop(::MissionType::Earn);
    drop(::MissionType::Spend);
  }
  for (const auto& info : CurMissionList) drop(info->MissionType());
  if (candidates.empty()) return;

  ::MissionType type = candidates[eng::Random::Range(0, static_cast<int>(candidates.size()))];
  int r = eng::Random::Range(1, 5);
  double target = 0.0;
  if (type == ::MissionType::Earn || type == ::MissionType::Spend)
    target = income * (r + 1) * 10 * 60;  // 20 to 50 minutes of income
  else if (type == ::MissionType::PlayTime)
    target = r + 4;  // 5 to 8 minutes
  _info->SetData(type, target, r + 2);
}

void MissionMgr::AddCounter(const std::string& key) {
  LocalSave::SetDouble(key, eng::RoundHalfEven(MissionInfo::ReadNumber(key) + 1));
}

void MissionMgr::MissionValueAdd(const Objs& objs) {
  if (objs.size() < 3) {
    eng::Log::Error("MissionValueAdd expects (MissionType, value, index), got " + std::to_string(objs.size()) +
                    " arguments");
    return;
  }
  ::MissionType type =
      objs[0].Is<::MissionType>() ? objs[0].As<::MissionType>() : static_cast<::MissionType>(objs[0].ToInt());
  double value = objs[1].ToDouble();
  int index = objs[2].ToInt();

  // Counters count reports, whatever the value: table missions read them. A hit reports on every
  // landed shot: the floors' keys are composed once.
  if (type == ::MissionType::Attack) {
    static const std::array<std::string, 10> kFloorKeys = [] {
      std::array<std::string, 10> keys;
      for (int bh = 0; bh < 10; ++bh)
        keys[static_cast<size_t>(bh)] = MissionInfo::CounterKey(::MissionType::Attack, bh + 1);
      return keys;
    }();
    if (index >= 0 && index < 10)
      AddCounter(kFloorKeys[static_cast<size_t>(index)]);
    else
      AddCounter(MissionInfo::CounterKey(::MissionType::Attack, index + 1));
  } else if (type == ::MissionType::UnLockRoad) {
    AddCounter(MissionInfo::CounterKey(::MissionType::UnLockRoad, 0));
  }

  // A completion refills a slot in place and only a world start rebuilds the list, so adding
  // progress (which saves and reads the store, nothing more) leaves the slots where they are;
  // the walk still takes the slots as they were when the report came, on the stack.
  constexpr size_t kInline = 8;
  std::array<MissionInfo*, kInline> inlineCopy;
  std::vector<MissionInfo*> heapCopy;
  std::span<MissionInfo* const> current;
  auto raw = [](const std::shared_ptr<MissionInfo>& p) { return p.get(); };
  if (CurMissionList.size() <= kInline) {
    std::transform(CurMissionList.begin(), CurMissionList.end(), inlineCopy.begin(), raw);
    current = std::span(inlineCopy.data(), CurMissionList.size());
  } else {
    heapCopy.resize(CurMissionList.size());
    std::transform(CurMissionList.begin(), CurMissionList.end(), heapCopy.begin(), raw);
    current = heapCopy;
  }
  for (MissionInfo* info : current)
    if (info->MissionType() == type) info->AddValue(value);

  Send::SendMsg(SendType::MissionValueChange);
  RefreshMissionTip();
}

void MissionMgr::MissionComplete(MissionInfo* info) {
  SetMissionInfo(info);
  for (const auto& slot : CurMissionList)
    if (slot->MissionType() == ::MissionType::Null) SetMissionInfo(slot.get());
  RefreshMissionTip();
}

void MissionMgr::RefreshMissionTip() {
  int count = 0;
  for (const auto& info : CurMissionList)
    if (info->CanComplete()) ++count;
  if (count != CompleteCount()) {
    SetCompleteCount(count);
    Send::SendMsg(SendType::MissionTip);
  }
}
