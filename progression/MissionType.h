#pragma once
// What a mission counts; the first argument of every MissionValueAdd broadcast.
#include <cstdint>
#include <string>

enum class MissionType : int32_t {
  Null = 0,
  UnLockRoad = 1,
  Attack = 2,
  PlayTime = 100,
  Earn = 200,
  Spend = 300,
};

// Member name, or the number for a value without one.
inline std::string EnumName(MissionType type) {
  switch (type) {
    case MissionType::Null: return "Null";
    case MissionType::UnLockRoad: return "UnLockRoad";
    case MissionType::Attack: return "Attack";
    case MissionType::PlayTime: return "PlayTime";
    case MissionType::Earn: return "Earn";
    case MissionType::Spend: return "Spend";
  }
  return std::to_string(static_cast<int32_t>(type));
}
