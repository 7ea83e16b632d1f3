#pragma once
// One row of the upgrade list: a component on a recycled list cell. The cell keeps its widgets for
// its whole life and is re-bound to another upgrade as the list scrolls; name, icon and
// description are rewritten only when the bound upgrade changes.
#include "engine/core/Component.h"

namespace eng {
class Button;
class Image;
class Node;
class Text;
}  // namespace eng
class UpgradeInfo;

class UpgradeView : public eng::ComponentT<UpgradeView> {
 public:
  UpgradeView() = default;
  // A copy is a fresh row: widgets belong to the cell they were found on.
  UpgradeView(const UpgradeView& other);
  ~UpgradeView() override;

  eng::Node* ItemGO = nullptr;
  eng::Node* Trans = nullptr;
  eng::Image* imgOver = nullptr;
  eng::Image* imgIcon = nullptr;
  eng::Text* txtLv = nullptr;
  eng::Text* txtName = nullptr;
  eng::Text* txtDesc = nullptr;
  eng::Image* imgFill = nullptr;
  eng::Text* txtFill = nullptr;
  eng::Button* btnUpgrade = nullptr;
  eng::Node* trBtnUnactive = nullptr;
  eng::Text* txtCost = nullptr;
  eng::Button* btnFree = nullptr;
  eng::Text* txtFreeCount = nullptr;
  // "in 5 min" under the price of a money upgrade more than a minute away (Common rows only).
  eng::Text* txtEta = nullptr;

  UpgradeInfo* upgradeInfo = nullptr;
  bool canUpgrade = false;
  bool isMax = false;
  int curUpgradeID = 0;
  int textLanguage = -1;  // the language its texts were written in

  // Once per cell: finds the widgets, hides the free button, attaches the two buttons.
  void Init(eng::Node* _itemGO);
  void SetData(eng::Node* _itemGO, UpgradeInfo* _info);
  void Refresh();
  // The wait for the price at today's income; the row refreshes it once a second.
  void SetEta();
  void ClearData();
  void OnUpgradeClick();
  void OnFreeClick();
  // The ad was watched: one level for free.
  void SuccessAD();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Detach();
  // The upgrade the free level was asked for, found again when the ad pays (the cell may have
  // been re-bound, or the list rebuilt, by then).
  int adUpgradeID_ = 0;
  bool adPending_ = false;
  // When the ad offer last came up: taps in the moment after are the player's last taps on the
  // price, not a request for an ad.
  double freeShownAt_ = -1e9;
  float etaClock_ = 0.f;
  // Where the price and its coin sit without a wait under them.
  eng::Node* costIcon_ = nullptr;
  float costY_ = 0.f, iconY_ = 0.f;

 public:
  static constexpr double kFreeArmSeconds = 0.75;

 private:
  // The buttons this row listens to, for detaching even when the cell goes first.
  eng::Weak<eng::Button> listenedUpgrade_, listenedFree_;
};
