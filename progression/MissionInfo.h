#pragma once
// One of the three mission slots. A slot holds a table mission (its progress is the global counter
// named after the row's type, so work done before the row was handed out counts), a generated
// mission (progress, target, reward and type saved per slot), or nothing (target 0, type Null).
#include <memory>
#include <string>

#include "progression/MissionType.h"

class MissionData;

class MissionInfo {
 public:
  static constexpr const char* MISSION_DATA_ID_KEY = "MissionDataID_";
  static constexpr const char* MISSION_CUR_KEY = "MissionCur_";
  static constexpr const char* MISSION_TARGET_KEY = "MissionTarget_";
  static constexpr const char* MISSION_REWARD_KEY = "MissionReward_";
  static constexpr const char* MISSION_TYPE_KEY = "MissionType_";

  // Reads the slot's saved table row (a row id naming no row reads as a generated mission).
  explicit MissionInfo(int index);

  int MissionIndex = 0;
  std::shared_ptr<MissionData> missionData;
  int m_dataID = 0;
  double m_curValue = 0.0;
  double m_targetValue = 0.0;
  int m_reward = 0;
  ::MissionType m_type = ::MissionType::Null;

  // Properties; every setter saves at once (CurValue only for a generated mission).
  int DataID() const { return m_dataID; }
  void SetDataID(int value);
  double CurValue() const { return m_curValue; }
  void SetCurValue(double value);
  double TargetValue() const { return m_targetValue; }
  void SetTargetValue(double value);
  int Reward() const { return m_reward; }
  void SetReward(int value);
  ::MissionType MissionType() const { return m_type; }
  void SetMissionType(::MissionType value);

  // Table mission: target, reward and type from the row, progress from its counter. Generated:
  // all four from the slot's keys.
  void RefreshData();
  // A generated mission: type, target (rounded) and reward saved, progress restarted at 0.
  void SetData(::MissionType _type, double _target, int _reward);
  // A table row: saved as the slot's row, progress restarted.
  void SetData(std::shared_ptr<MissionData> data);
  // A progress report of this slot's type.
  void AddValue(double value);
  bool CanComplete() const;
  // Pays the reward in diamonds and frees the slot for the next mission; nothing unless complete.
  void CompleteMission();
  // The description format; the window fills {0} (and {1} for floor missions).
  std::string GetDesc() const;

  // Name of the global counter a table mission reads: the type's name, then "_" + FactorId when set.
  static std::string CounterKey(::MissionType type, int factorId);
  // A stored counter or progress text as a number (0, with an error line, when it does not parse).
  static double ReadNumber(const std::string& key);
};
