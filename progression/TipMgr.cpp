/*
 * Starts, ticks and clears the three tip groups, and subscribes to floor and research broadcasts
 * between Init and Clear.
 */
#include "progression/TipMgr.h"

#include "base/Send.h"

void TipMgr::Init() {
  tipGift.Init();
  tipGuide.Init();
  tipNews.Init();
  InitMsg();
}

void TipMgr::Clear() {
  tipGift.Clear();
  tipGuide.Clear();
  tipNews.Clear();
  ClearMsg();
}

void TipMgr::InitMsg() {
  Send::RegisterMsg(SendType::FloorUpgrade, BroadcastCallBack(this, &TipMgr::FloorUpgrade));
  Send::RegisterMsg(SendType::ResearchRefresh, BroadcastCallBack(this, &TipMgr::UpgradeRefresh));
}

// Has to mirror InitMsg, with one removal for each registration.
void TipMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::FloorUpgrade, BroadcastCallBack(this, &TipMgr::FloorUpgrade));
  Send::UnregisterMsg(SendType::ResearchRefresh, BroadcastCallBack(this, &TipMgr::UpgradeRefresh));
}

// News ticks last, so a gift or guide tip shown in this frame already holds it back through
// CanShowNews.
void TipMgr::Update() {
  tipGift.m_Update();
  tipGuide.m_Update();
  tipNews.m_Update();
}

bool TipMgr::CanShowNews() const { return tipGift.curShowCount == 0 && tipGuide.curShowCount == 0; }

void TipMgr::FloorUpgrade(const Objs& /*objs*/) {}

void TipMgr::UpgradeRefresh(const Objs& /*objs*/) {}
