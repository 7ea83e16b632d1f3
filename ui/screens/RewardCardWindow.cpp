/*
 * Shows one reward card at a time and runs a card's onClosed when that card ends. Show either
 * opens the window with the new card or, if it is open already, finishes the old card and refills
 * the widgets in place. Refresh draws the card and starts its timer, which Update counts down to
 * CloseThis. Closing goes through OnPreClose, so the buttons and the timer both end in Finish.
 */
#include "ui/screens/RewardCardWindow.h"

#include <utility>

#include "base/SoundMgr.h"
#include "engine/render/Color.h"
#include "engine/time/Time.h"
#include "engine/tween/Tw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/screens/WidgetLookup.h"

void RewardCardWindow::Show(RewardCard next) {
  RewardCardWindow* w = Instance();
  if (!w) {
    // Without the card the news still has to end: what waits for it runs now.
    if (next.onClosed) next.onClosed();
    return;
  }
  // Finish has to come before the new card is stored: storing first would overwrite the old card's
  // onClosed, and Finish would then run the new one's at once.
  if (w->hasOpen) {
    // The card on show is done with; the new one takes its place.
    w->Finish();
    w->card = std::move(next);
    w->Refresh();
    return;
  }
  // Stored before opening, because OnPreOpen draws from card.
  w->card = std::move(next);
  OpenThis();
}

void RewardCardWindow::InitCtrl() {
  eng::Node* n = node();
  txtTitle.reset(WidgetLookup::Find<eng::Text>(n, "Root/title/txtTitle"));
  imgIcon.reset(WidgetLookup::Find<eng::Image>(n, "Root/icon"));
  txtHeadline.reset(WidgetLookup::Find<eng::Text>(n, "Root/txtHeadline"));
  txtDetail.reset(WidgetLookup::Find<eng::Text>(n, "Root/txtDetail"));
  btnOK.reset(WidgetLookup::Find<eng::Button>(n, "Root/btnOK"));
  btnCard.reset(WidgetLookup::Find<eng::Button>(n, "Root"));
}

void RewardCardWindow::OnPreOpen() {
  SoundMgr::Instance()->PlaySound("reward");
  Refresh();
}

void RewardCardWindow::Refresh() {
  if (auto* t = txtTitle.get()) t->SetText(card.title);
  if (!card.icon.empty()) WidgetLookup::SetSprite(imgIcon.get(), card.icon, "UI", false);
  if (auto* t = txtHeadline.get()) {
    t->SetText(card.headline);
    t->SetColor(eng::Color::FromHex(card.diamonds ? "#5CE1FF" : "#FFD34D"));
    t->outlineColor = eng::Color::FromHex(card.diamonds ? "#0B4F6C" : "#5A3B00");
  }
  if (auto* t = txtDetail.get()) t->SetText(card.detail);
  // A replacement card starts with its own full time, not with what the old one had left.
  remaining = card.closeAfter;
  // The picture lands with a little bounce, the card's own answer to what happened.
  if (eng::Image* icon = imgIcon.get()) {
    eng::Node* n = icon->node();
    eng::Tw::Kill(n);
    n->SetLocalScale(eng::Vec3(0.6f));
    eng::Tw::Scale(n, eng::Vec3(1.f), 0.35f).SetEase(eng::Ease::OutBack);
  }
}

void RewardCardWindow::InitMsg() {
  if (auto* b = btnOK.get()) b->onClick.AddListener([] { CloseThis(); }, this);
  if (auto* b = btnCard.get()) b->onClick.AddListener([] { CloseThis(); }, this);
}

void RewardCardWindow::ClearMsg() {
  if (auto* b = btnOK.get()) b->onClick.RemoveListeners(this);
  if (auto* b = btnCard.get()) b->onClick.RemoveListeners(this);
}

void RewardCardWindow::OnPreClose() {
  BaseWindow::OnPreClose();
  Finish();
}

void RewardCardWindow::Finish() {
  // The callback is moved out and the field cleared before it runs, so a second Finish, even one
  // made from inside the callback, does not run it again.
  std::function<void()> done = std::move(card.onClosed);
  card.onClosed = nullptr;
  remaining = 0.f;
  if (done) done();
}

void RewardCardWindow::Update() {
  if (!hasOpen || remaining <= 0.f) return;
  // Unscaled time keeps the countdown going while the game's time scale is 0.
  remaining -= eng::Time::unscaledDeltaTime();
  if (remaining <= 0.f) CloseThis();
}
