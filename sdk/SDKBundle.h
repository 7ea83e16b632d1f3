#pragma once
// Placeholder analytics bundle: records the calls until the real bundle lands.
#include <string>
#include <vector>

class SDKBundle {
 public:
  static void TrackCustomEvent(const std::string& name) { Events().push_back(name); }
  static void OnGameStarted(const std::string& level) { Events().push_back("started:" + level); }
  static std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
  }
};
