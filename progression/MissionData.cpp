/*
 * Keeps a mission row's state under a key made from its MissionId (row 12 uses MissionState_12),
 * so renumbering table rows would hand saved states to other missions.
 */
#include "progression/MissionData.h"

#include <string>

#include "base/LocalSave.h"
#include "refdata/RefMission.h"

namespace {
std::string StateKey(const RefMission* ref) { return MissionData::MISSION_STATE + std::to_string(ref->MissionId); }
}  // namespace

MissionData::MissionData(const RefMission* ref) : refMission(ref) {
  m_state = static_cast<::MissionState>(LocalSave::GetInt(StateKey(refMission), 0));
}

void MissionData::SetMissionState(::MissionState value) {
  m_state = value;
  LocalSave::SetInt(StateKey(refMission), static_cast<int32_t>(value));
}
