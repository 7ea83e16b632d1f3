#pragma once
// Placeholder window manager: records which windows are open per group until the real one lands.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "frame/Singleton.h"

class WindowMgr : public Singleton<WindowMgr> {
 public:
  template <class T>
  void OpenWindow() {
    open[0].push_back(eng::TypeNameOf<T>());
  }
  void CloseGroupWindow(int group) { open[group].clear(); }
  bool IsOpen(const std::string& name) const {
    for (auto& [g, list] : open)
      for (auto& n : list)
        if (n == name) return true;
    return false;
  }
  std::map<int, std::vector<std::string>> open;
};
