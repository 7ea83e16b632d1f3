/*
 * Keeps one replaceable function per kind of tip window and routes each tapped tip through it.
 * Window files assign their function through the returned reference; the Open methods call it if
 * set and otherwise fall back to OpenByName.
 */
#include "ui/screens/TipWindowOpener.h"

#include <string>

#include "engine/log/Log.h"
#include "progression/TipInfo.h"
#include "ui/WindowMgr.h"

namespace {

struct Openers {
  TipWindowOpener::Open guide, news, cashGift;
  TipWindowOpener::OpenGold goldItem;
};

// Built on first use, so a window file can install its opener during static initialization,
// whichever file is initialized first.
Openers& openers() {
  static Openers o;
  return o;
}

// No opener installed: the window still opens, and the tip goes back to its group at once.
void OpenByName(const char* window, const std::shared_ptr<TipInfo>& tip) {
  eng::Log::Warning(std::string("Tip window ") + window + " takes no tip yet: opened by name");
  WindowMgr::Instance()->OpenWindow(window);
  if (tip) tip->Recycle();
}

}  // namespace

TipWindowOpener::Open& TipWindowOpener::guide() { return openers().guide; }
TipWindowOpener::Open& TipWindowOpener::news() { return openers().news; }
TipWindowOpener::Open& TipWindowOpener::cashGift() { return openers().cashGift; }
TipWindowOpener::OpenGold& TipWindowOpener::goldItem() { return openers().goldItem; }

// An installed opener takes over the duty to recycle the tip; nothing is recycled here after the
// call.
void TipWindowOpener::OpenGuide(const std::shared_ptr<TipInfo>& tip) {
  if (guide())
    guide()(tip);
  else
    OpenByName("TipGuideWindow", tip);
}

void TipWindowOpener::OpenNews(const std::shared_ptr<TipInfo>& tip) {
  if (news())
    news()(tip);
  else
    OpenByName("TipNewsWindow", tip);
}

void TipWindowOpener::OpenCashGift(const std::shared_ptr<TipInfo>& tip) {
  if (cashGift())
    cashGift()(tip);
  else
    OpenByName("TipGiftWindow", tip);
}

void TipWindowOpener::OpenGoldItem(const std::shared_ptr<TipInfo>& tip, int factoryID) {
  // The factory number reaches only an installed opener; the fallback by name does not pass it on.
  if (goldItem())
    goldItem()(tip, factoryID);
  else
    OpenByName("GoldItemWindow", tip);
}
