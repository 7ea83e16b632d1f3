#pragma once
// A per-world snapshot of the saved floor levels and reset counts, readable without building the world.
#include <string>
#include <vector>

class RoadMsg {
 public:
  explicit RoadMsg(int level);
  std::vector<std::string> Roadstr;  // "ROADLV" + floor + world
  std::vector<std::string> Restr;    // "RESET" + floor + world
  // Stored level of each floor (default 0: a floor that never levelled up reports 0 here).
  std::vector<int> GetRoadMsg() const;
  std::vector<int> GetReMsg() const;
};
