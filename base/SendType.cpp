/*
 * Gives the name of a bus message for its number, or the number itself as text when it lies
 * outside the named values.
 */
#include "base/SendType.h"

#include <string>

const char* SendTypeName(SendType type) {
  // The position in this list is the enum value, so the order must follow SendType. Values start
  // at 1, and the null at index 0 only fills the gap: MoneyChange, at index 3, is value 3.
  static const char* const names[] = {nullptr,
                                      "TimeUpdate",
                                      "LoadingProgress",
                                      "MoneyChange",
                                      "DiamondChange",
                                      "CtrlDrag",
                                      "CtrlUp",
                                      "CtrlDown",
                                      "TempMoneyChange",
                                      "ResearchRefresh",
                                      "AchievementCanComplete",
                                      "SaveGame",
                                      "WorldChange",
                                      "AddAchievement",
                                      "AchievementProfitChange",
                                      "MissionValueAdd",
                                      "MissionValueChange",
                                      "MissionComplete",
                                      "MissionTip",
                                      "ShowFlyCoin",
                                      "OpenAutoCollect",
                                      "OpenBoost",
                                      "ShowFlyReward",
                                      "HideFlyReward",
                                      "AutoCollectOpen",
                                      "SpeedBoostOpen",
                                      "CameraToLastLockFloor",
                                      "ShowTopPanel",
                                      "HideTopPanel",
                                      "OpenDoubleIncome",
                                      "DoubleIncomeOpen",
                                      "ShowButton",
                                      "CEOUpgrade",
                                      "ShowTip",
                                      "FloorUpgrade",
                                      "OfflineTimeGain"};
  int v = static_cast<int>(type);
  // The upper bound is the index of the last name, so a name added at the end needs it raised as
  // well. 0 and 36 both fall through to the number.
  if (v >= 1 && v <= 35) return names[v];
  // Keeps the text alive after the return. Each thread has its own buffer, and the next unnamed
  // value on the same thread overwrites it, so a caller that needs the text longer must copy it.
  static thread_local std::string number;
  number = std::to_string(v);
  return number.c_str();
}
