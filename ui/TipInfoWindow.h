#pragma once
// The common base of the tip windows: title, icon, a close and an OK button, and the tip shown.
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

class TipInfo;

template <class T>
class TipInfoWindow : public eng::ComponentT<T, BaseWindow> {
 public:
  static T* Instance() {
    if (!instance_.get()) instance_.reset(dynamic_cast<T*>(WindowMgr::Instance()->GetWindow(eng::TypeNameOf<T>())));
    return instance_.get();
  }

  eng::Weak<eng::Button> btnClose;
  eng::Weak<eng::Button> btnOK;
  eng::Weak<eng::Text> txtTitle;
  eng::Weak<eng::Text> txtBtn;
  eng::Weak<eng::Image> imgIcon;
  // The tip being shown.
  std::shared_ptr<TipInfo> tipInfo;

  virtual void OnCloseClick() {}
  virtual void OnOKClick() {}
  virtual void Refresh() {}

  void InitCtrl() override {
    eng::Node* n = this->node();
    btnClose.reset(Find<eng::Button>(n, "Root/BG/btnClose"));
    btnOK.reset(Find<eng::Button>(n, "Root/BG/btnOK"));
    txtTitle.reset(Find<eng::Text>(n, "Root/BG/title"));
    txtBtn.reset(Find<eng::Text>(n, "Root/BG/btnOK/Text"));
    imgIcon.reset(Find<eng::Image>(n, "Root/BG/icon"));
  }
  void OnPreOpen() override { Refresh(); }
  void InitMsg() override {
    if (auto* b = btnClose.get()) b->onClick.AddListener([this] { OnCloseClick(); }, this);
    if (auto* b = btnOK.get()) b->onClick.AddListener([this] { OnOKClick(); }, this);
  }
  void ClearMsg() override {
    if (auto* b = btnClose.get()) b->onClick.RemoveListeners(this);
    if (auto* b = btnOK.get()) b->onClick.RemoveListeners(this);
  }
  void OnPreClose() override {
    BaseWindow::OnPreClose();
    RecycleTip();
    tipInfo.reset();
  }

 protected:
  // Hands the tip back to its owner when the window closes (the tips join here).
  virtual void RecycleTip() {}

 private:
  template <class C>
  static C* Find(eng::Node* n, const char* path) {
    eng::Node* c = n ? n->Find(path) : nullptr;
    return c ? c->GetComponent<C>() : nullptr;
  }
  static inline eng::Weak<T> instance_{};
};
