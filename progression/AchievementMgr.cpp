/*
 * Sorts the rows of the achievement table into one group per type and routes each AddAchievement
 * message to the group it names. Init builds the groups before it registers the handler, so the
 * first report already finds them. Bonus, badge count and flat list are worked out on each call by
 * walking the groups, so no total has to be kept in step here.
 */
#include "progression/AchievementMgr.h"

#include "base/Send.h"
#include "engine/log/Log.h"
#include "progression/AchievementData.h"
#include "progression/AchievementInfo.h"
#include "refdata/RefAchievement.h"

void AchievementMgr::Init() {
  InitDic();
  InitMsg();
}

void AchievementMgr::InitDic() {
  // Without this a second Init would add every row again and double the bonus.
  infoDic.clear();
  for (const auto& entry : RefAchievement::cacheMap) {
    // The achievements keep this raw pointer, so the table must stay loaded as long as they are
    // used.
    const RefAchievement* ref = entry.ref.get();
    AchievementInfo* info = GetInfo(ref->AchievementType);
    if (info) {
      // One row per type is the rule; a second one still counts, inside the first one's group.
      eng::Log::Error("achievement table has more than one row of type " + EnumName(ref->AchievementType) + ", row " +
                      std::to_string(ref->Index));
    } else {
      // The group is owned by a shared_ptr before InitAchievement runs, because that call hands
      // out weak pointers to it.
      infoDic.emplace_back(ref->AchievementType, std::make_shared<AchievementInfo>());
      info = infoDic.back().second.get();
    }
    info->InitAchievement(ref);
  }
}

void AchievementMgr::Clear() {
  infoDic.clear();
  ClearMsg();
}

void AchievementMgr::InitMsg() {
  Send::RegisterMsg(SendType::AddAchievement, BroadcastCallBack(this, &AchievementMgr::OnAddAchievement));
}

void AchievementMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::AddAchievement, BroadcastCallBack(this, &AchievementMgr::OnAddAchievement));
}

// The result is borrowed: it is valid only while infoDic or another owner holds the group.
AchievementInfo* AchievementMgr::GetInfo(AchievementType type) const {
  for (const auto& [key, info] : infoDic)
    if (key == type) return info.get();
  return nullptr;
}

void AchievementMgr::OnAddAchievement(const Objs& objs) {
  if (objs.size() < 2) {
    eng::Log::Error("AddAchievement expects (AchievementType, value), got " + std::to_string(objs.size()) +
                    " arguments");
    return;
  }
  // A sender may box the type as the enumeration or as its plain number.
  AchievementType type =
      objs[0].Is<AchievementType>() ? objs[0].As<AchievementType>() : static_cast<AchievementType>(objs[0].ToInt());
  int value = objs[1].ToInt();
  AchievementInfo* info = GetInfo(type);
  if (!info) {
    eng::Log::Error("achievement table has no row of type " + EnumName(type));
    return;
  }
  info->AddAchievement(type, value);
}

float AchievementMgr::GetProfit() const {
  float profit = 0.f;
  // Walks the numeric values from Kill to Kill_10, so those enumerators must stay consecutive. A
  // type without a group is logged and adds nothing.
  for (int t = static_cast<int>(AchievementType::Kill); t <= static_cast<int>(AchievementType::Kill_10); ++t) {
    AchievementInfo* info = GetInfo(static_cast<AchievementType>(t));
    if (!info) {
      eng::Log::Error("achievement table has no row of type " + EnumName(static_cast<AchievementType>(t)));
      continue;
    }
    profit += info->TotalProfit;
  }
  return profit;
}

std::vector<std::shared_ptr<AchievementData>> AchievementMgr::GetDataList() const {
  std::vector<std::shared_ptr<AchievementData>> list;
  // The list shares the achievements instead of copying them, so a claim made through it changes
  // the real one, and a list held past Clear keeps them alive without their group.
  for (const auto& [type, info] : infoDic) list.insert(list.end(), info->dataList.begin(), info->dataList.end());
  return list;
}

int AchievementMgr::GetCanCompleteCount() const {
  int count = 0;
  for (const auto& [type, info] : infoDic)
    for (const auto& data : info->dataList)
      if (data->CanComplete()) ++count;
  return count;
}
