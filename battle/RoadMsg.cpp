/*
 * Builds the preference keys of a world's ten floors and reads their values, indexed by floor.
 */
#include "battle/RoadMsg.h"

#include "engine/prefs/Prefs.h"

RoadMsg::RoadMsg(int level) {
  for (int j = 0; j < 10; ++j) {
    // Floor 3 of world 2 gives "ROADLV32"; the floor is one digit, so keys cannot collide.
    Roadstr.push_back("ROADLV" + std::to_string(j) + std::to_string(level));
    Restr.push_back("RESET" + std::to_string(j) + std::to_string(level));
  }
}

std::vector<int> RoadMsg::GetRoadMsg() const {
  std::vector<int> out;
  for (auto& k : Roadstr) out.push_back(eng::Prefs::GetInt(k, 0));
  return out;
}

std::vector<int> RoadMsg::GetReMsg() const {
  std::vector<int> out;
  for (auto& k : Restr) out.push_back(eng::Prefs::GetInt(k, 0));
  return out;
}
