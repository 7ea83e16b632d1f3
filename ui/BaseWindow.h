#pragma once
// Every window's lifecycle: creation (once per window object), open, close, and the hooks in
// their fixed order. Open: OnPreOpen, InitMsg, show, open tween, mask, then OnOpen (at once or
// when the tween ends). Close: ClearMsg, OnPreClose, close tween, then OnClose.
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "ui/WindowInfo.h"

namespace eng {
class CanvasGroup;
class Node;
}  // namespace eng

class MaskItemView;

class BaseWindow : public eng::Component {
 public:
  eng::Weak<eng::Node> emptyClose;
  MaskItemView* mask = nullptr;
  bool hasOpen = false;
  eng::TweenHandle tweener;
  eng::Weak<eng::CanvasGroup> canvasGroup;

  // The settings on the window's object, found on first use.
  WindowInfo* windowInfo();
  // The window's name: its class name.
  std::string windowName() const { return TypeName(); }

  virtual void InitCtrl() {}
  virtual void DestroyUI() {}
  virtual void OnPreOpen() {}
  virtual void OnOpen() {}
  virtual void OnPreClose() {}
  virtual void OnClose();
  virtual void InitMsg() {}
  virtual void ClearMsg() {}
  virtual void InitBtn() {}
  virtual void CloseWindow();

  void DoOpen();
  void DoClose(bool needPlay);
  void ResetWindow();
  void PlayOpenAnim();
  void PlayCloseAnim();
  void AddMask();
  void AddClose();

 protected:
  // The creation step: catcher, controls, canvas group.
  void Awake() override;

 private:
  void PlayAnim(OpenAnimType type, bool opening);
  void SetAlpha(float a);
  float Alpha() const;
  eng::Weak<WindowInfo> m_windowInfo;
  bool created_ = false;
};
