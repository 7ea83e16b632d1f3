/*
 * Creates windows on demand, caches them by class name and tracks the open ones in opening order.
 * Opening and closing both go through GetWindow, which instantiates a hidden window the first time
 * a name is asked for. The open list is updated here, while the window itself does the actual
 * opening and closing. Masks are pooled separately and handed out by GetMaskView.
 */
#include "ui/WindowMgr.h"

#include <algorithm>

#include "base/LocalAssetMgr.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/text/NumText.h"
#include "ui/BaseWindow.h"
#include "ui/MaskItemView.h"
#include "ui/UIRootTwoD.h"

// Defined here because the header only forward-declares MaskItemView, and destroying the
// unique_ptr list needs the full type.
WindowMgr::WindowMgr() = default;
WindowMgr::~WindowMgr() = default;

void WindowMgr::OpenWindow(const std::string& name) {
  BaseWindow* win = GetWindow(name);
  if (!win) {
    eng::Log::Error("open window fail window is null " + name);
    return;
  }
  if (win->hasOpen) return;
  // Windows of one non-zero group are mutually exclusive.
  if (int group = win->windowInfo()->group; group != 0) CloseGroupWindow(group);
  // Added after the group was closed, so the new window cannot be caught by that pass.
  openList.push_back(name);
  win->node()->SetAsLastSibling();
  win->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& winName) {
  BaseWindow* win = GetWindow(winName);
  if (!win) {
    eng::Log::Error("open window fail window is null " + winName);
    return;
  }
  if (!win->hasOpen) return;
  auto it = std::find(openList.begin(), openList.end(), winName);
  if (it != openList.end()) openList.erase(it);
  win->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
  // Works on a copy because closing a window can erase names from openList during the loop.
  std::vector<std::string> copy = openList;
  for (auto& name : copy) {
    auto it = allList.find(name);
    if (it == allList.end()) continue;
    BaseWindow* win = it->second.get();
    if (win && win->windowInfo()->group == group) win->CloseWindow();
  }
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
  auto it = allList.find(name);
  if (it != allList.end()) return it->second.get();
  BaseWindow* win = InstantiateWin(name);
  // A null result is stored as well, so a failed name is not instantiated again until Clear.
  allList[name] = eng::Weak<BaseWindow>(win);
  return win;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
  eng::Node* tmpl = LocalAssetMgr::Instance()->Load_UI(winName);
  eng::Scene* scene = eng::Scene::Current();
  if (!tmpl || !scene) {
    eng::Log::Error(eng::Format("无法获得窗口{0}资源！", winName));
    return nullptr;
  }
  eng::Node* go = scene->Instantiate(*tmpl, nullptr);
  go->SetName("Win_" + winName);
  // Hidden before it is placed on a canvas; it stays so until opened.
  go->SetActive(false);
  BaseWindow* window = go->GetComponent<BaseWindow>();
  if (!window) {
    eng::Log::Error("预制上没有挂对应的脚本:" + winName);
    return nullptr;
  }
  WinSetParent(window);
  return window;
}

void WindowMgr::WinSetParent(BaseWindow* window) {
  if (auto* root = UIRootTwoD::Instance()) root->SortWindow(window->node(), window->windowInfo()->windowType);
}

MaskItemView* WindowMgr::GetMaskView(eng::Node* winTR) {
  MaskItemView* view = nullptr;
  for (auto& m : maskItemViewList) {
    // A mask is reusable when it is released and its node still exists.
    if (m->State == UIMaskState::None && m->ItemGO) {
      view = m.get();
      break;
    }
  }
  if (!view) {
    eng::Node* tmpl = LocalAssetMgr::Instance()->Load_UIMold("WindowMask");
    eng::Scene* scene = eng::Scene::Current();
    if (!tmpl || !scene) return nullptr;
    // A new mask joins the pool for good; SetData marks it as used.
    eng::Node* go = scene->Instantiate(*tmpl, winTR ? winTR->parent() : nullptr);
    maskItemViewList.push_back(std::make_unique<MaskItemView>(go));
    view = maskItemViewList.back().get();
  }
  view->SetData(winTR);
  return view;
}

// Forgets the records only; no window node is destroyed here.
void WindowMgr::Clear() {
  allList.clear();
  openList.clear();
  maskItemViewList.clear();
}

bool WindowMgr::IsOpen(const std::string& name) const {
  return std::find(openList.begin(), openList.end(), name) != openList.end();
}

BaseWindow* WindowMgr::TopWindow() {
  // Walks from the newest entry backwards and skips names whose window is gone.
  for (auto it = openList.rbegin(); it != openList.rend(); ++it) {
    auto found = allList.find(*it);
    if (found != allList.end() && found->second) return found->second.get();
  }
  return nullptr;
}
