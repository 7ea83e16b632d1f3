/*
 * Ties a window class to its single WindowMgr entry, keyed by type name, and offers static open
 * and close calls for it.
 */
#pragma once
// A per-class window singleton: Instance creates the window (hidden) on first read.
#include "engine/core/Component.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

template <class T>
class BaseWindowWrapper : public eng::ComponentT<T, BaseWindow> {
 public:
  static T* Instance() {
    // A failed cast stores null, so the next call asks WindowMgr again.
    if (!instance_.get()) {
      BaseWindow* win = WindowMgr::Instance()->GetWindow(eng::TypeNameOf<T>());
      instance_.reset(dynamic_cast<T*>(win));
    }
    return instance_.get();
  }
  static void OpenThis() { WindowMgr::Instance()->template OpenWindow<T>(); }
  static void CloseThis() { WindowMgr::Instance()->template CloseWindow<T>(); }

 private:
  static inline eng::Weak<T> instance_{};
};
