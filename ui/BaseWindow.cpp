/*
 * Carries a window through creation, opening and closing. DoOpen and DoClose flip hasOpen, call
 * the hooks in order and hand over to PlayAnim, whose completion callback calls OnOpen or OnClose.
 * The stored tween, the canvas group and the mask are shared by both directions, so each new
 * animation first stops the one before it. A window can therefore be closed while still opening,
 * or reopened while still closing.
 */
#include "ui/BaseWindow.h"

#include "base/LocalAssetMgr.h"
#include "base/Util.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/tween/Tw.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/MaskItemView.h"
#include "ui/WindowMgr.h"

// Null only when the component has no node.
WindowInfo* BaseWindow::windowInfo() {
  if (!m_windowInfo) {
    WindowInfo* info = node() ? node()->GetComponent<WindowInfo>() : nullptr;
    // A template without settings gets the defaults, so that every window has them.
    if (!info && node()) info = node()->AddComponent<WindowInfo>();
    m_windowInfo.reset(info);
  }
  return m_windowInfo.get();
}

// InitCtrl runs before the canvas group is set, so the alpha helpers have no effect on the window
// from there.
void BaseWindow::Awake() {
  if (created_) return;
  created_ = true;
  AddClose();
  InitCtrl();
  canvasGroup.reset(Util::AddMissingComponent<eng::CanvasGroup>(node()));
}

// Overrides must call this, or the window stays visible and keeps its mask. The mask is held until
// the close animation has ended.
void BaseWindow::OnClose() {
  if (mask) {
    mask->ClearData();
    mask = nullptr;
  }
  node()->SetActive(false);
}

void BaseWindow::CloseWindow() { WindowMgr::Instance()->CloseWindow(windowName()); }

void BaseWindow::DoOpen() {
  if (hasOpen) return;
  // Set before the hooks, so a hook that asks to open the window again changes nothing.
  hasOpen = true;
  // A previous close may have left the window moved, shrunk to 0 or fully transparent.
  ResetWindow();
  OnPreOpen();
  InitMsg();
  node()->SetActive(true);
  // With no animation OnOpen runs inside this call, before AddMask has set the mask.
  PlayOpenAnim();
  AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
  if (!hasOpen) return;
  // The window counts as closed from here on, though it stays on screen until the animation ends.
  hasOpen = false;
  ClearMsg();
  OnPreClose();
  if (needPlay)
    PlayCloseAnim();
  else
    OnClose();
}

void BaseWindow::ResetWindow() {
  node()->SetLocalPosition(windowInfo()->openPos);
  node()->SetLocalScale(eng::Vec3(1.f));
  SetAlpha(1.f);
}

float BaseWindow::Alpha() const {
  eng::CanvasGroup* g = canvasGroup.get();
  return g ? g->alpha() : 1.f;
}

void BaseWindow::SetAlpha(float a) {
  if (eng::CanvasGroup* g = canvasGroup.get()) g->SetAlpha(a);
}

namespace {
// Stops whatever animates the window: the stored tween and any fade of its canvas group.
void StopAnims(eng::TweenHandle& tweener, eng::CanvasGroup* group) {
  // The tween and the fade are stopped separately, because the combined animation keeps no handle
  // to its fade; that one is found by its target, the group.
  tweener.Kill();
  tweener = eng::TweenHandle();
  if (group) eng::Tw::Kill(group);
}
}  // namespace

void BaseWindow::PlayOpenAnim() { PlayAnim(windowInfo()->openAnimType, true); }

void BaseWindow::PlayCloseAnim() { PlayAnim(windowInfo()->closeAnimType, false); }

void BaseWindow::PlayAnim(OpenAnimType type, bool opening) {
  StopAnims(tweener, canvasGroup.get());
  WindowInfo* info = windowInfo();
  float t = info->animTime;
  float to = opening ? 1.f : 0.f;
  eng::Node* n = node();
  eng::CanvasGroup* g = canvasGroup.get();
  // Every animation ends in OnOpen or OnClose, on unscaled time so that it plays while the game is paused.
  auto done = [this, opening] {
    // Cleared before the hook, so that an animation started by the hook keeps its handle.
    tweener = eng::TweenHandle();
    if (opening)
      OnOpen();
    else
      OnClose();
  };
  auto fade = [&] {
    if (!g) return eng::TweenHandle();
    return eng::Tw::Fade([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to, t, g).SetUpdate(true);
  };
  auto scale = [&] { return eng::Tw::Scale(n, to, t).SetUpdate(true).OnComplete(done); };
  switch (type) {
    case OpenAnimType::None: done(); break;
    case OpenAnimType::Position:
      n->SetLocalPosition(opening ? info->defaultPos : info->openPos);
      tweener = eng::Tw::LocalMove(n, opening ? info->openPos : info->defaultPos, t).SetUpdate(true).OnComplete(done);
      break;
    case OpenAnimType::Scale:
      // Only opening sets a start value. Closing continues from the current scale, so a
      // half-opened window doesn't jump.
      if (opening) n->SetLocalScale(eng::Vec3(0.f));
      tweener = scale();
      break;
    case OpenAnimType::Alpha:
      if (opening) SetAlpha(0.f);
      tweener = fade().OnComplete(done);
      // Without a canvas group there is no fade to end, so the hook is called directly.
      if (!g) done();
      break;
    case OpenAnimType::ScaleAndAlpha:
      if (opening) {
        SetAlpha(0.f);
        n->SetLocalScale(eng::Vec3(0.f));
      }
      // Only the scale tween carries the callback; the fade lasts equally long, and a second
      // callback would run the hook twice.
      tweener = scale();
      fade();
      break;
    case OpenAnimType::Custom:
    default:
      done();
      eng::Log::Error("未实现");
      break;
  }
}

void BaseWindow::AddMask() {
  if (!windowInfo()->mask) return;
  // A window reopened during its close animation still holds its mask, because OnClose never ran;
  // it is given back before another is requested.
  if (mask) {
    mask->ClearData();
    mask = nullptr;
  }
  mask = WindowMgr::Instance()->GetMaskView(node());
}

void BaseWindow::AddClose() {
  if (!windowInfo()->closeOnEmpty || emptyClose) return;
  eng::Node* tmpl = LocalAssetMgr::Instance()->Load_UIMold("WindowClose");
  eng::Scene* scene = node()->scene();
  if (!tmpl || !scene) return;
  eng::Node* go = scene->Instantiate(*tmpl, node());
  go->SetLayer(node()->layer());
  go->SetName("EmptyClose");
  // First sibling means behind the other content, so the window's own controls get their taps
  // first.
  go->SetAsFirstSibling();
  if (auto* btn = go->GetComponent<eng::Button>()) {
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener([this] { CloseWindow(); }, this);
  }
  emptyClose.reset(go);
}
