#pragma once
// The three current missions. Table rows are handed out once each, in table order; when the next
// row's type is already current, or it names a floor the player has not bought yet, a mission of
// a kind not current is generated instead (play time, earn, spend), its target scaled to the
// building's income at that moment. Progress arrives as MissionValueAdd reports. Missions are
// global: nothing here depends on the world.
#include <memory>
#include <vector>

#include "base/Box.h"
#include "base/Singleton.h"
#include "progression/MissionType.h"

class MissionData;
class RefMission;
class MissionInfo;

class MissionMgr : public Singleton<MissionMgr> {
 public:
  MissionMgr();

  // Completable missions as last announced (the mission button's badge).
  int m_completeCount = 0;
  int CompleteCount() const { return m_completeCount; }
  void SetCompleteCount(int value) { m_completeCount = value; }

  std::vector<std::shared_ptr<MissionInfo>> CurMissionList;
  int maxSelectMission = 3;
  std::vector<std::shared_ptr<MissionData>> missionDataList;
  // Generated kinds, fixed at construction.
  std::vector<::MissionType> randomTypeList;

  // Rows from the table, the three slots (refilling empty ones), then the badge count.
  void InitList();
  void InitMsg();
  void ClearMsg();
  void Init();
  void Clear();
  void InitCurMission();
  // The current mission of slot `index`, or nullptr.
  std::shared_ptr<MissionInfo> GetMissionInfo(int index) const;
  // The row state of table mission `missionID`, or nullptr.
  std::shared_ptr<MissionData> GetMissionData(int missionID) const;
  // Gives the slot the next table row, or a generated mission; leaves it empty when no kind is free.
  void SetMissionInfo(MissionInfo* _info);
  // Bus handler: (MissionType, double value, int floor index).
  void MissionValueAdd(const Objs& objs);
  // Refills the completed slot and every other empty one.
  void MissionComplete(MissionInfo* info);
  // Recounts completable missions; MissionTip when the count changed.
  void RefreshMissionTip();

 private:
  bool HasCurrentType(::MissionType type) const;
  // The player has what the row asks for: the floor of an Attack row is bought in some world.
  static bool CanWorkOn(const RefMission& row);
  static void AddCounter(const std::string& key);
};
