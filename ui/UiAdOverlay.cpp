/*
 * Draws a simulated full-screen ad and a banner from nodes that are built once and then shown or
 * hidden. Show resets the card to its running state, UpdateCountdown refreshes the seconds,
 * ShowCloseButton switches to the finished state and Hide puts the card away. The widgets are held
 * by weak references and checked before use, so the calls do nothing visible when there was
 * nowhere to build them.
 */
#include "ui/UiAdOverlay.h"
#include "base/Lang.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIRootTwoD.h"

namespace {

// Creates a child placed by anchors. When the anchors span the parent, the size is relative to it:
// a width of -40 inside the 420-wide card gives 380.
eng::Node* Box(eng::Node* parent, const char* name, eng::Vec2 anchorMin, eng::Vec2 anchorMax, eng::Vec2 pos,
               eng::Vec2 size) {
  eng::Node* n = parent->CreateChild(name);
  auto* rt = n->AddComponent<eng::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return n;
}

eng::Text* Label(eng::Node* n, const char* text, int size, const char* colour) {
  auto* t = n->AddComponent<eng::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->SetColor(eng::Color::FromHex(colour));
  t->raycastTarget = false;
  return t;
}

eng::Image* Fill(eng::Node* n, const char* sprite, const char* colour, float alpha = 1.f) {
  auto* img = n->AddComponent<eng::Image>();
  img->SetSpriteName(sprite);
  img->SetColor(eng::Color::FromHex(colour));
  img->SetAlpha(alpha);
  return img;
}

}  // namespace

// Does nothing while the overlay exists, so Show and SetBannerVisible can both call it first.
// Without a UI root the nodes go straight into the current scene; with neither, nothing is built
// and a later call tries again.
void UiAdOverlay::Build() {
  if (overlay_) return;
  UIRootTwoD* root = UIRootTwoD::Instance();
  eng::Node* layer = root ? root->systemCanvas.get() : nullptr;
  eng::Scene* scene = eng::Scene::Current();
  if (!layer && !scene) return;
  eng::Node* o = layer ? layer->CreateChild("AdOverlay") : scene->CreateNode("AdOverlay");
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->Stretch();
  Fill(o, "white", "#101018", 0.94f);  // also stops every tap from reaching the game
  eng::Node* card = Box(o, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {420, 300});
  Fill(card, "panel", "#FFF8E7");
  title_.reset(Label(Box(card, "Title", {0, 1}, {1, 1}, {0, -50}, {-40, 60}), "", 28, "#3A2A1A"));
  Label(Box(card, "Sponsor", {0, 0.5f}, {1, 0.5f}, {0, 0}, {-40, 40}), "Floorguard Ad Network", 22, "#7A6A5A");
  countdown_.reset(Label(Box(card, "Countdown", {0, 0}, {1, 0}, {0, 60}, {-40, 50}), "", 34, "#F4A640"));

  eng::Node* close = Box(o, "btnClose", {1, 1}, {1, 1}, {-48, -48}, {64, 64});
  Fill(close, "close", "#FFFFFF");
  // Close and skip send the same notification; this class does not tell the listener which button
  // was pressed.
  close->AddComponent<eng::Button>()->onClick.AddListener([this] { NotifyClosePressed(); }, this);
  close_.reset(close);

  eng::Node* skip = Box(o, "btnSkip", {0, 1}, {0, 1}, {70, -48}, {112, 64});
  Fill(skip, "button_grey", "#FFFFFF", 0.85f);
  Label(Box(skip, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Skip", 22, "#FFFFFF");
  skip->AddComponent<eng::Button>()->onClick.AddListener([this] { NotifyClosePressed(); }, this);
  skip_.reset(skip);
  // Both the card and the banner start hidden, since Build may have been called for just one of
  // them.
  o->SetActive(false);
  overlay_.reset(o);

  eng::Node* b = layer ? layer->CreateChild("AdBanner") : scene->CreateNode("AdBanner");
  auto* brt = b->AddComponent<eng::RectTransform>();
  brt->SetAnchors({0, 0}, {1, 0});
  brt->SetPivot({0.5f, 0});
  brt->SetSizeDelta({0, 50});
  // Unlike the card's backdrop, the banner lets taps through.
  Fill(b, "white", "#2B2B33", 0.9f)->raycastTarget = false;
  Label(Box(b, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Ad banner", 18, "#FFFFFF");
  b->SetActive(false);
  banner_.reset(b);
}

void UiAdOverlay::Show(AdFormat kind, float seconds) {
  Build();
  // Must be set before UpdateCountdown below, which picks its wording by ad kind.
  kind_ = kind;
  if (eng::Node* o = overlay_.get()) {
    o->SetAsLastSibling();
    o->SetActive(true);
  }
  if (auto* t = title_.get()) t->SetText(Lang::Get(kind == AdFormat::Rewarded ? "ad.rewarded" : "ad.plain"));
  if (auto* c = close_.get()) c->SetActive(false);
  if (auto* s = skip_.get()) s->SetActive(true);
  UpdateCountdown(seconds);
}

void UiAdOverlay::UpdateCountdown(float secondsLeft) {
  auto* c = countdown_.get();
  if (!c) return;
  // Rounds up so the last partial second still counts: 4.2 shows 5 and 0.3 shows 1. Zero or a
  // negative value gives 0, which clears the text.
  int left = static_cast<int>(std::ceil(secondsLeft > 0.f ? secondsLeft : 0.f));
  c->SetText(left > 0 ? Lang::Format(kind_ == AdFormat::Rewarded ? "ad.rewardIn" : "ad.closesIn", left) : "");
}

// Swaps skip for close and replaces the countdown with the reward message, or with nothing for an
// ad without a reward.
void UiAdOverlay::ShowCloseButton() {
  if (auto* c = close_.get()) c->SetActive(true);
  if (auto* s = skip_.get()) s->SetActive(false);
  if (auto* c = countdown_.get()) c->SetText(kind_ == AdFormat::Rewarded ? Lang::Get("ad.rewardEarned") : "");
}

void UiAdOverlay::Hide() {
  if (auto* o = overlay_.get()) o->SetActive(false);
}

void UiAdOverlay::SetBannerVisible(bool visible) {
  Build();
  if (auto* b = banner_.get()) b->SetActive(visible);
}
