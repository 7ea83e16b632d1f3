#pragma once
// Creates every window from its template "ui/Win_" + class name, keeps them all, and the ordered
// list of open ones; opens, closes, groups and masks them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Singleton.h"
#include "engine/core/Component.h"

namespace eng {
class Node;
}
class BaseWindow;
class MaskItemView;

class WindowMgr : public Singleton<WindowMgr> {
 public:
  WindowMgr();
  ~WindowMgr() override;

  std::map<std::string, eng::Weak<BaseWindow>> allList;
  std::vector<std::string> openList;
  std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;

  template <class T>
  void OpenWindow() {
    OpenWindow(std::string(eng::TypeNameOf<T>()));
  }
  template <class T>
  void CloseWindow() {
    CloseWindow(std::string(eng::TypeNameOf<T>()));
  }
  void OpenWindow(const std::string& name);
  void CloseWindow(const std::string& winName);
  void CloseGroupWindow(int group);
  BaseWindow* GetWindow(const std::string& name);
  BaseWindow* InstantiateWin(const std::string& winName);
  void WinSetParent(BaseWindow* window);
  MaskItemView* GetMaskView(eng::Node* winTR);
  void Init() {}
  void Clear();

  bool IsOpen(const std::string& name) const;
  // The newest open window (Esc closes it), or nullptr.
  BaseWindow* TopWindow();
};
