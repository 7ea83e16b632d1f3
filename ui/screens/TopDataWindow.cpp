/*
 * Keeps the money, diamond and income figures of the top bar current and sends coins flying
 * towards their icons. The money and diamond handlers ignore what the message carries and read
 * CurrencyMgr, while ShowFlyCoin unpacks its arguments and hands them to ShowFlyEffect. The income
 * line is redrawn with each money change and about once a second from Update. The close button
 * serves another window, whose name SetBtnClose stores.
 */
#include "ui/screens/TopDataWindow.h"

#include <cmath>

#include "base/AcNumMgr.h"
#include "base/AnimText.h"
#include "base/Lang.h"
#include "base/ObjectPool.h"
#include "base/Send.h"
#include "base/Util.h"
#include "battle/CulMgr.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyMgr.h"
#include "progression/CurrencyType.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "ui/screens/FxCoinProxy.h"

void TopDataWindow::InitCtrl() {
  eng::Node* n = node();
  txtDiamond.reset(Util::GetChildControl<eng::Text>(n, "Root/up/BG/Diamond/Text"));
  txtMoney.reset(Util::GetChildControl<eng::Text>(n, "Root/up/BG/Coin/Text"));
  moneyCount.reset(AnimText::AttachMoney(txtMoney.get()));
  btnClose.reset(Util::GetChildControl<eng::Button>(n, "Root/up/btnClose"));
  btnShopLeft.reset(Util::GetChildControl<eng::Button>(n, "Root/up/BG/Diamond/BtnAdd"));
  btnShopRight.reset(Util::GetChildControl<eng::Button>(n, "Root/up/BG/Coin/BtnAdd"));
  imgCoin.reset(Util::GetChildControl<eng::Image>(n, "Root/up/BG/Coin/imgIcon"));
  imgDiamond.reset(Util::GetChildControl<eng::Image>(n, "Root/up/BG/Diamond/imgIcon"));
  txtIncome.reset(Util::GetChildControl<eng::Text>(n, "Root/up/BG/Coin/Income"));
}

void TopDataWindow::InitMsg() {
  Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(this, &TopDataWindow::SetMoney));
  Send::RegisterMsg(SendType::DiamondChange, BroadcastCallBack(this, &TopDataWindow::SetDiamond));
  Send::RegisterMsg(SendType::ShowFlyCoin, BroadcastCallBack(this, &TopDataWindow::ShowFlyCoin));
  for (eng::Button* b : {btnShopLeft.get(), btnShopRight.get()})
    if (b) b->onClick.AddListener([this] { OnShopClick(); }, this);
}

// Mirrors InitMsg: each message is unregistered with the same object and method it was registered
// with, so a handler added there needs its line here.
void TopDataWindow::ClearMsg() {
  Send::UnregisterMsg(SendType::MoneyChange, BroadcastCallBack(this, &TopDataWindow::SetMoney));
  Send::UnregisterMsg(SendType::DiamondChange, BroadcastCallBack(this, &TopDataWindow::SetDiamond));
  Send::UnregisterMsg(SendType::ShowFlyCoin, BroadcastCallBack(this, &TopDataWindow::ShowFlyCoin));
  for (eng::Button* b : {btnShopLeft.get(), btnShopRight.get()})
    if (b) b->onClick.RemoveListeners(this);
}

void TopDataWindow::SetMoney(const Objs&) {
  const double money = CurrencyMgr::Instance()->Money();
  AnimText* count = moneyCount.get();
  // With no counter attached the balance is written as plain text, without any animation.
  if (!count) {
    Util::SetText(txtMoney.get(), AcNumMgr::ACNum(money, false, 3));
    SetIncome();
    return;
  }
  // A collect moves the temporary money in before it empties it: the rise equals what is still
  // there. A large one (at least doubling the balance) counts up; every other change shows at once.
  const double before = count->targetValue;
  const double rise = money - before;
  const double temp = CurrencyMgr::Instance()->TempMoney();
  // From 100 to 250 with 150 temporary, the rise matches and 250 is at least 200, so it counts up.
  // From 100 to 150 with 50 temporary it is a collect as well, but 150 is below 200 and shows at
  // once. The tolerance grows with the rise because rounding errors in doubles grow with the sums.
  const bool collect = rise > 0.0 && std::abs(temp - rise) <= 1e-9 * rise;
  if (!(collect && money >= 2.0 * before)) count->skipAnim = true;
  count->SetTarget(money);
  SetIncome();
}

void TopDataWindow::SetIncome() {
  eng::Text* t = txtIncome.get();
  if (!t) return;
  const double income = CulMgr::Instance()->GetAllIncome(1);
  // The key holds all that the text depends on: the income, the number notation and the language.
  // A new input to the text has to join the key, or an old line could be shown.
  const std::string& line =
      incomeText_.Get({income, static_cast<int>(AcNumMgr::CurrentNotation()), Lang::Edition()}, [income] {
        // No income gives an empty line, not a rate of zero.
        return income > 0.0 ? Lang::Format("main.incomePerSecond", AcNumMgr::ACNum(income, false, 3)) : std::string();
      });
  if (t->text() != line) t->SetText(line);
}

void TopDataWindow::Update() {
  // Unscaled time keeps the one-second rhythm when the game's time scale changes. The clock
  // restarts from zero, dropping any excess, so the interval is at least a second, not exactly
  // one.
  incomeClock_ += eng::Time::unscaledDeltaTime();
  if (incomeClock_ < 1.f) return;
  incomeClock_ = 0.f;
  SetIncome();
}

void TopDataWindow::SetDiamond(const Objs&) {
  Util::SetText(txtDiamond.get(), AcNumMgr::ACNum(CurrencyMgr::Instance()->Diamond(), false, 3));
}

// Fills in both balances without waiting for a change message; empty lists will do because the
// handlers do not read them.
void TopDataWindow::SetView() {
  SetMoney({});
  SetDiamond({});
}

void TopDataWindow::OnShopClick() { WindowMgr::Instance()->OpenWindow("ShopWindow"); }

void TopDataWindow::SetBtnClose(const std::string& windowName) {
  winName = windowName;
  eng::Button* b = btnClose.get();
  if (!b) return;
  // The listener is added once, however often this is called; it reads winName at the tap, so the
  // latest name given is the window that closes.
  if (!closeBound_) {
    closeBound_ = true;
    b->onClick.AddListener([this] { OnCloseClick(); }, this);
  }
  b->node()->SetActive(true);
}

void TopDataWindow::OnCloseClick() {
  WindowMgr::Instance()->CloseWindow(winName);
  if (eng::Button* b = btnClose.get()) b->node()->SetActive(false);
}

// Expects the currency, the start position and the number of coins, in that order; a shorter list
// is ignored. TipGiftWindow sends Money, the ad button's position and 10.
void TopDataWindow::ShowFlyCoin(const Objs& objs) {
  if (objs.size() < 3) return;
  eng::Vec3 target(0.f);
  std::string icon = "coin_02";
  // The currency may come as the enum or as a plain number.
  CurrencyType type =
      objs[0].Is<CurrencyType>() ? objs[0].As<CurrencyType>() : static_cast<CurrencyType>(objs[0].ToInt());
  if (type == CurrencyType::Diamond) {
    if (eng::Image* img = imgDiamond.get()) target = img->node()->position();
    icon = "diamond_11";
  } else if (type == CurrencyType::Money) {
    if (eng::Image* img = imgCoin.get()) target = img->node()->position();
  }
  // The start may be a Vec3 or a Vec2, which gets a z of 0. With any other type the coins start
  // from the origin.
  eng::Vec3 start(0.f);
  if (const auto* v = objs[1].Ptr<eng::Vec3>())
    start = *v;
  else if (const auto* v2 = objs[1].Ptr<eng::Vec2>())
    start = eng::Vec3(*v2, 0.f);
  else
    objs[1].As<eng::Vec3>();  // logs the wrong argument type
  ShowFlyEffect(start, target, objs[2].ToInt(), icon);
}

// Launches count coins from start to final, all with the same icon; a count of zero or less
// launches none.
void TopDataWindow::ShowFlyEffect(const eng::Vec3& start, const eng::Vec3& final, int count,
                                  const std::string& iconStr) {
  UIRootTwoD* root = UIRootTwoD::Instance();
  eng::Node* canvas = root ? root->systemCanvas.get() : nullptr;
  for (int i = 1; i <= count; ++i) {
    eng::Node* go = ObjectPool::Instance()->Get("Fx", "FxFly", false);
    if (!go) return;  // no coin template: the pool has logged it
    // A node from the pool may have flown before and still carry the component, so one is added
    // only if missing.
    FxCoinProxy* coin = Util::AddMissingComponent<FxCoinProxy>(go);
    // Parented before Spawn, so the flight begins under the system canvas; without a canvas the
    // coin keeps the parent it has.
    if (canvas) go->SetParent(canvas, false);
    coin->SetData(iconStr);
    coin->Spawn(start, final, 0.75f, 1.0f);
  }
}
