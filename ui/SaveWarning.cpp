/*
 * Switches a warning strip on the system canvas on or off. The strip is built on the first request
 * to show it, then looked up by node name and toggled.
 */
#include "ui/SaveWarning.h"

#include "base/Lang.h"
#include "engine/core/Node.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIRootTwoD.h"

void ShowSaveWarning(bool show) {
  UIRootTwoD* root = UIRootTwoD::Instance();
  eng::Node* layer = root ? root->systemCanvas.get() : nullptr;
  if (!layer) return;
  eng::Node* strip = layer->Find("SaveWarning");
  if (!strip) {
    // Hiding a strip that was never built needs no work, so none is created.
    if (!show) return;
    strip = layer->CreateChild("SaveWarning");
    auto* rt = strip->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 40});
    auto* bg = strip->AddComponent<eng::Image>();
    bg->SetSpriteName("white");
    bg->SetColor(eng::Color::FromHex("#B3261E"));
    bg->SetAlpha(0.9f);
    // Neither the background nor the label catches taps, so they reach the UI underneath.
    bg->raycastTarget = false;
    eng::Node* label = strip->CreateChild("Text");
    label->AddComponent<eng::RectTransform>()->Stretch();
    auto* text = label->AddComponent<eng::Text>();
    text->fontSize = 20;
    text->bestFit = true;
    text->minSize = 12;
    text->alignment = eng::TextAnchor::MiddleCenter;
    text->SetColor(eng::Color::White());
    text->raycastTarget = false;
  }
  // The text is fetched on each show, so a language change is picked up.
  if (show) strip->Find("Text")->GetComponent<eng::Text>()->SetText(Lang::Get(kSaveWarningTextId));
  strip->SetActive(show);
  if (show) strip->SetAsLastSibling();
}
