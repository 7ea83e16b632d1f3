/*
 * Runs the main screen's bottom bar in two directions: taps go out to the managers and windows,
 * and broadcast messages come back to rewrite labels, badges and button visibility. The
 * constructor finds the controls under the given node and fills them once from the managers, but
 * nothing reacts until OnOpen attaches the button listeners and message handlers. OnClose takes
 * both off again. SetViewLv rules the two arrows and ShowFunctionButtons the other five buttons,
 * so either group can change without the other.
 */
#include "ui/screens/BottomPanelProxy.h"
#include "base/SoundMgr.h"

#include <string>

#include "base/AcNumMgr.h"
#include "base/CurrentWorld.h"
#include "base/Send.h"
#include "base/Util.h"
#include "battle/RoadMgr.h"
#include "engine/anim/ParticleFx.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/AchievementMgr.h"
#include "progression/CurrencyMgr.h"
#include "progression/MissionMgr.h"
#include "ui/WindowMgr.h"
#include "ui/screens/ScreenLinks.h"

namespace {
eng::Node* NodeOf(const eng::Weak<eng::Button>& b) { return b ? b->node() : nullptr; }
}  // namespace

BottomPanelProxy::BottomPanelProxy(eng::Node* item) : ItemGO(item) {
  btnPre.reset(Util::GetChildControl<eng::Button>(item, "btnPre"));
  btnNext.reset(Util::GetChildControl<eng::Button>(item, "btnNext"));
  btnCollect.reset(Util::GetChildControl<eng::Button>(item, "btnCollect"));
  btnShop.reset(Util::GetChildControl<eng::Button>(item, "btnShop"));
  btnUpgrade.reset(Util::GetChildControl<eng::Button>(item, "btnUpgrade"));
  btnAchievement.reset(Util::GetChildControl<eng::Button>(item, "btnAchievement"));
  // The child is spelled btnMisson here and in both tip paths below; the lookup goes by that exact
  // string.
  btnMission.reset(Util::GetChildControl<eng::Button>(item, "btnMisson"));
  txtCollect.reset(Util::GetChildControl<eng::Text>(item, "btnCollect/txtGold"));
  ParMoney.reset(Util::GetChildControl<eng::ParticleFx>(item, "btnCollect/FX_box_ui"));
  // Find is called on item itself, so a null item skips it and leaves both badge handles empty.
  if (item) {
    achTipTR.reset(item->Find("btnAchievement/tip"));
    missionTipTR.reset(item->Find("btnMisson/tip"));
  }
  txtAchTip.reset(Util::GetChildControl<eng::Text>(item, "btnAchievement/tip/Text"));
  txtMissionTip.reset(Util::GetChildControl<eng::Text>(item, "btnMisson/tip/Text"));
  SetViewLv();
  InitView();
  RefreshAchievement();
  RefreshMissionTip();
}

// The listeners and message handlers hold a raw this, so they must be gone before the object is.
BottomPanelProxy::~BottomPanelProxy() { OnClose(); }

void BottomPanelProxy::InitView() {
  Util::SetText(txtCollect.get(), AcNumMgr::ACNum(CurrencyMgr::Instance()->TempMoney(), false, 3));
  // Only hides: at -1 the five buttons stay off until a ShowButton message carrying true brings
  // them back.
  if (RoadMgr::Instance()->RoadFLV() == -1) ShowFunctionButtons(false);
}

void BottomPanelProxy::ShowFunctionButtons(bool b) {
  for (auto* n : {NodeOf(btnShop), NodeOf(btnUpgrade), NodeOf(btnAchievement), NodeOf(btnMission), NodeOf(btnCollect)})
    Util::SetActive(n, b);
}

// World 2 offers only the way back. World 1 offers only the way on, and that once RoadFLV is 0 or
// more: at -1 both arrows are hidden, at 0 btnNext appears. Any other world leaves the arrows as
// they were.
void BottomPanelProxy::SetViewLv() {
  int world = CurrentWorld::GameLv();
  if (world == 2) {
    Util::SetActive(NodeOf(btnPre), true);
    Util::SetActive(NodeOf(btnNext), false);
  } else if (world == 1) {
    Util::SetActive(NodeOf(btnPre), false);
    Util::SetActive(NodeOf(btnNext), RoadMgr::Instance()->RoadFLV() >= 0);
  }
}

void BottomPanelProxy::OnOpen() {
  // The object is captured for the call and also passed as the listener's owner, the key by which
  // OnClose removes it.
  auto bind = [this](const eng::Weak<eng::Button>& b, void (BottomPanelProxy::*fn)()) {
    if (eng::Button* x = b.get()) x->onClick.AddListener([this, fn] { (this->*fn)(); }, this);
  };
  bind(btnPre, &BottomPanelProxy::PreOnClick);
  bind(btnNext, &BottomPanelProxy::NextOnClick);
  bind(btnCollect, &BottomPanelProxy::CollectClick);
  bind(btnShop, &BottomPanelProxy::OnBtnShopClick);
  bind(btnUpgrade, &BottomPanelProxy::OnBtnUpgradeClick);
  bind(btnAchievement, &BottomPanelProxy::OnBtnAchievementClick);
  bind(btnMission, &BottomPanelProxy::OnBtnMissionClick);
  Send::RegisterMsg(SendType::MissionTip, BroadcastCallBack(this, &BottomPanelProxy::OnMissionTip));
  Send::RegisterMsg(SendType::TempMoneyChange, BroadcastCallBack(this, &BottomPanelProxy::TempMoneyChange));
  Send::RegisterMsg(SendType::AchievementCanComplete,
                    BroadcastCallBack(this, &BottomPanelProxy::OnAchievementCanComplete));
  Send::RegisterMsg(SendType::AchievementProfitChange,
                    BroadcastCallBack(this, &BottomPanelProxy::OnAchievementProfitChange));
  Send::RegisterMsg(SendType::ShowButton, BroadcastCallBack(this, &BottomPanelProxy::OnShowButtonClick));
  Send::RegisterMsg(SendType::WorldChange, BroadcastCallBack(this, &BottomPanelProxy::OnWorldChange));
  open_ = true;
}

void BottomPanelProxy::OnClose() {
  // A second close, such as the destructor's after an explicit one, ends here.
  if (!open_) return;
  open_ = false;
  for (auto* b : {btnPre.get(), btnNext.get(), btnCollect.get(), btnShop.get(), btnUpgrade.get(), btnAchievement.get(),
                  btnMission.get()})
    if (b) b->onClick.RemoveListeners(this);
  // These repeat the type, object and method of each registration in OnOpen; a message added there
  // needs its line here.
  Send::UnregisterMsg(SendType::MissionTip, BroadcastCallBack(this, &BottomPanelProxy::OnMissionTip));
  Send::UnregisterMsg(SendType::TempMoneyChange, BroadcastCallBack(this, &BottomPanelProxy::TempMoneyChange));
  Send::UnregisterMsg(SendType::AchievementCanComplete,
                      BroadcastCallBack(this, &BottomPanelProxy::OnAchievementCanComplete));
  Send::UnregisterMsg(SendType::AchievementProfitChange,
                      BroadcastCallBack(this, &BottomPanelProxy::OnAchievementProfitChange));
  Send::UnregisterMsg(SendType::ShowButton, BroadcastCallBack(this, &BottomPanelProxy::OnShowButtonClick));
  Send::UnregisterMsg(SendType::WorldChange, BroadcastCallBack(this, &BottomPanelProxy::OnWorldChange));
}

void BottomPanelProxy::PreOnClick() {
  ScreenLinks::GoToWorld(1);
  // SetViewLv reads the current world afresh, so the arrows follow the world in force when
  // GoToWorld returns, not the one asked for.
  SetViewLv();
}

void BottomPanelProxy::NextOnClick() {
  ScreenLinks::GoToWorld(2);
  SetViewLv();
}

void BottomPanelProxy::CollectClick() {
  CurrencyMgr* currency = CurrencyMgr::Instance();
  // With nothing to collect, a tap gives no effect, no sound and no transfer.
  if (currency->TempMoney() == 0.0) return;
  if (eng::ParticleFx* fx = ParMoney.get()) fx->Play();
  currency->MoneyTempToTrue();
  SoundMgr::Instance()->PlaySound("collect");
}

void BottomPanelProxy::OnBtnShopClick() { WindowMgr::Instance()->OpenWindow("ShopWindow"); }
void BottomPanelProxy::OnBtnUpgradeClick() { WindowMgr::Instance()->OpenWindow("UpgradeWindow"); }
void BottomPanelProxy::OnBtnAchievementClick() { WindowMgr::Instance()->OpenWindow("AchievementWindow"); }
void BottomPanelProxy::OnBtnMissionClick() { WindowMgr::Instance()->OpenWindow("MissionWindow"); }

void BottomPanelProxy::TempMoneyChange(const Objs& objs) {
  // The amount shown is the one the message carries; an empty message leaves the label alone.
  if (objs.empty()) return;
  Util::SetText(txtCollect.get(), AcNumMgr::ACNum(objs[0].ToDouble(), false, 3));
}

void BottomPanelProxy::OnWorldChange(const Objs&) {
  Util::SetText(txtCollect.get(), AcNumMgr::ACNum(CurrencyMgr::Instance()->TempMoney(), false, 3));
}

void BottomPanelProxy::OnShowButtonClick(const Objs& objs) {
  // A message without a value counts as false and hides the five buttons. The arrows are set again
  // afterwards because btnNext depends on RoadFLV.
  ShowFunctionButtons(!objs.empty() && objs[0].ToBool());
  SetViewLv();
}

void BottomPanelProxy::OnMissionTip(const Objs&) { RefreshMissionTip(); }
void BottomPanelProxy::OnAchievementCanComplete(const Objs&) { RefreshAchievement(); }
void BottomPanelProxy::OnAchievementProfitChange(const Objs&) { RefreshAchievement(); }

void BottomPanelProxy::RefreshMissionTip() {
  int n = MissionMgr::Instance()->CompleteCount();
  Util::SetActive(missionTipTR.get(), n > 0);
  Util::SetText(txtMissionTip.get(), std::to_string(n));
}

void BottomPanelProxy::RefreshAchievement() {
  int n = AchievementMgr::Instance()->GetCanCompleteCount();
  Util::SetActive(achTipTR.get(), n > 0);
  std::string text = std::to_string(n);
  // Two different messages lead here, so the label is written only when the number differs from
  // what it already shows.
  if (eng::Text* t = txtAchTip.get(); t && t->text() != text) t->SetText(text);
}
