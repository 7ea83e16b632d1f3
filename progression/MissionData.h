#pragma once
// The saved state of one mission table row. Rows are handed out once each, in table order.
#include "progression/MissionState.h"

class RefMission;

class MissionData {
 public:
  static constexpr const char* MISSION_STATE = "MissionState_";

  // Loads the row's state ("MissionState_" + MissionId, default Idle).
  explicit MissionData(const RefMission* ref);

  const RefMission* refMission = nullptr;
  ::MissionState m_state = ::MissionState::Idle;

  ::MissionState MissionState() const { return m_state; }
  // Saved at once.
  void SetMissionState(::MissionState value);
};
