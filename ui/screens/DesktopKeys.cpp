/*
 * Maps a key name to the path of a button under the main window's node and clicks that button.
 * Press returns false for an unmapped key, when another window is on top, or when the button is
 * missing, inactive or not interactable.
 */
#include "ui/screens/DesktopKeys.h"

#include <string_view>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"
#include "ui/screens/MainWindow.h"

namespace DesktopKeys {

bool Press(const std::string& key) {
  static constexpr std::pair<std::string_view, std::string_view> kKeys[] = {
      {"Space", "Root/Bottom/btnCollect"},   {"U", "Root/Bottom/btnUpgrade"},
      {"S", "Root/Bottom/btnShop"},          {"M", "Root/Bottom/btnMisson"},
      {"T", "Root/Bottom/btnAchievement"},   {"C", "Root/Top/LeftPanel/CEO/Ceo00/BtnCeo"},
  };
  std::string_view path;
  for (auto& [name, button] : kKeys)
    if (key == name) path = button;
  if (path.empty()) return false;
  // Only the main screen answers: any other window on top covers it.
  BaseWindow* top = WindowMgr::Instance()->TopWindow();
  // TopDataWindow may lie on top without blocking the keys. A null top passes too, leaving hasOpen
  // to decide.
  if (top && top->windowName() != "MainWindow" && top->windowName() != "TopDataWindow") return false;
  MainWindow* main = MainWindow::Instance();
  if (!main || !main->hasOpen) return false;
  eng::Node* n = main->node()->Find(path);
  eng::Button* b = n ? n->GetComponent<eng::Button>() : nullptr;
  if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return false;
  b->Click();
  return true;
}

}  // namespace DesktopKeys
