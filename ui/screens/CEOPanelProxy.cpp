/*
 * Finds the CEO button under one node and, from SetData until ClearData, opens CEOWindow on its
 * taps; SetView shows or hides the whole node and leaves the listener alone.
 */
#include "ui/screens/CEOPanelProxy.h"

#include "base/Util.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/WindowMgr.h"

CEOPanelProxy::CEOPanelProxy(eng::Node* _itemGO) : ItemGO(_itemGO) {
  if (_itemGO) {
    rectTr.reset(_itemGO->GetComponent<eng::RectTransform>());
    gridLayout.reset(_itemGO->GetComponent<eng::GridLayoutGroup>());
    ceoBtnTemplate.reset(_itemGO->Find("Ceo00 (1)"));
  }
  btnCEO.reset(Util::GetChildControl<eng::Button>(_itemGO, "Ceo00/BtnCeo"));
  Util::SetActive(ceoBtnTemplate.get(), false);
}

// The listener captures this, so it must not outlive the object.
CEOPanelProxy::~CEOPanelProxy() { ClearData(); }

void CEOPanelProxy::SetView(bool active) { Util::SetActive(ItemGO.get(), active); }

void CEOPanelProxy::SetData() {
  if (eng::Button* b = btnCEO.get()) {
    // Removing first keeps a repeated SetData from opening the window twice per tap.
    b->onClick.RemoveListeners(this);
    b->onClick.AddListener([this] { OnBtnCEOClick(); }, this);
  }
}

void CEOPanelProxy::ClearData() {
  if (eng::Button* b = btnCEO.get()) b->onClick.RemoveListeners(this);
}

void CEOPanelProxy::OnBtnCEOClick() { WindowMgr::Instance()->OpenWindow("CEOWindow"); }
