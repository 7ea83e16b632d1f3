/*
 * Builds the text about a replaced save and shows it as a strip on the system canvas. The strip is
 * created once, found again by its node name and reused. A tap on it or the timer component only
 * deactivates it, so a later call can fill in new text and bring it back.
 */
#include "ui/SaveNotice.h"

#include "base/Lang.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/prefs/Backup.h"
#include "engine/render/Color.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIRootTwoD.h"

namespace {

// Hides its node after kSaveNoticeSeconds of real time.
class SaveNoticeTimer : public eng::ComponentT<SaveNoticeTimer> {
 public:
  float left = kSaveNoticeSeconds;
  void Update() override {
    // Unscaled time keeps the countdown running when game time is slowed or paused.
    left -= eng::Time::unscaledDeltaTime();
    if (left <= 0.f) node()->SetActive(false);
  }
};

}  // namespace

std::string SaveNoticeText() {
  std::optional<eng::RestoreReport> report = eng::LastRestoreReport();
  if (!report) return "";
  // A report without a backup means nothing could be restored, so there is no time to describe.
  if (!report->backup) return Lang::Get("save.lost");
  return Lang::Format("save.restored", eng::SaveBackups::DescribeTime(report->backup->takenAt));
}

void ShowSaveNotice(const std::string& text) {
  UIRootTwoD* root = UIRootTwoD::Instance();
  eng::Node* layer = root ? root->systemCanvas.get() : nullptr;
  if (!layer) return;
  eng::Node* strip = layer->Find("SaveNotice");
  if (!strip) {
    strip = layer->CreateChild("SaveNotice");
    auto* rt = strip->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 72});
    rt->SetAnchoredPosition({0, -80});
    auto* bg = strip->AddComponent<eng::Image>();
    bg->SetSpriteName("white");
    bg->SetColor(eng::Color::FromHex("#1F6B43"));
    bg->SetAlpha(0.94f);
    bg->raycastTarget = true;
    auto* button = strip->AddComponent<eng::Button>();
    // The strip is passed as the listener's owner as well as being captured.
    button->onClick.AddListener([strip] { strip->SetActive(false); }, strip);
    strip->AddComponent<SaveNoticeTimer>();
    eng::Node* label = strip->CreateChild("Text");
    label->AddComponent<eng::RectTransform>()->Stretch();
    auto* t = label->AddComponent<eng::Text>();
    t->fontSize = 20;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->SetColor(eng::Color::White());
    t->raycastTarget = false;
  }
  strip->Find("Text")->GetComponent<eng::Text>()->SetText(text);
  // The reused timer may have run down to zero or below; without this reset its next Update would
  // hide the strip again at once.
  strip->GetComponent<SaveNoticeTimer>()->left = kSaveNoticeSeconds;
  strip->SetActive(true);
  strip->SetAsLastSibling();
}
