/*
 * Turns load progress messages into a bar and a percentage; both opening and messages go through
 * ShowProgress, which keeps the value within 0 to 1.
 */
#include "ui/screens/LoadingWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Send.h"
#include "base/Util.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void LoadingWindow::InitCtrl() {
  fillRect.reset(Util::GetChildControl<eng::RectTransform>(node(), "Root/Bar/Fill"));
  txtProgress.reset(Util::GetChildControl<eng::Text>(node(), "Root/Bar/Text"));
}

void LoadingWindow::OnPreOpen() { ShowProgress(0.f); }

void LoadingWindow::InitMsg() {
  Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::ClearMsg() {
  Send::UnregisterMsg(SendType::LoadingProgress, BroadcastCallBack(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::OnLoadingProgress(const Objs& objs) {
  if (objs.empty()) return;
  ShowProgress(objs[0].ToFloat());
}

void LoadingWindow::ShowProgress(float value) {
  // std::clamp lets NaN through, and converting NaN to int below is undefined.
  if (!std::isfinite(value)) value = 0.f;
  progress = std::clamp(value, 0.f, 1.f);
  if (eng::RectTransform* rt = fillRect.get()) rt->SetAnchorMax(eng::Vec2(progress, 1.f));
  // The cast cuts the fraction off, so 0.999 reads 99% and 100% appears only at full progress.
  Util::SetText(txtProgress.get(), std::to_string(static_cast<int>(progress * 100.f)) + "%");
}
