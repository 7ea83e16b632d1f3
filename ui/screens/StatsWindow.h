#pragma once
// The statistics: for each floor of both worlds its income per second and the factors that make
// it (level and speed, world, resets, CEO skills, achievements, upgrades, firing rate, double
// income, speed boost), figured by the balance formulas the game pays with; and the player's
// totals (PlayStats). Refreshed every second while open.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class RecycleList;
}  // namespace eng

class StatsWindow : public BaseWindowWrapper<StatsWindow> {
 public:
  struct Row {
    std::string name;
    std::string value;
    bool heading = false;
  };

  eng::Weak<eng::Button> btnClose;
  eng::Weak<eng::RecycleList> list;
  std::vector<Row> rows;
  float curTime = 0.f;
  float refreshTime = 1.f;

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void Update() override;

  // The rows as things stand now.
  static std::vector<Row> BuildRows();
  void Refresh();
  void OnCloseClick();

 private:
  void FillCell(eng::Node* cell, int index1Based);
};
