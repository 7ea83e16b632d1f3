#pragma once
// The message kinds of the bus. Values are fixed: 1 to 35, no 0.
#include <cstdint>

enum class SendType : int32_t {
  TimeUpdate = 1,
  LoadingProgress = 2,
  MoneyChange = 3,
  DiamondChange = 4,
  CtrlDrag = 5,
  CtrlUp = 6,
  CtrlDown = 7,
  TempMoneyChange = 8,
  ResearchRefresh = 9,
  AchievementCanComplete = 10,
  SaveGame = 11,
  WorldChange = 12,
  AddAchievement = 13,
  AchievementProfitChange = 14,
  MissionValueAdd = 15,
  MissionValueChange = 16,
  MissionComplete = 17,
  MissionTip = 18,
  ShowFlyCoin = 19,
  OpenAutoCollect = 20,
  OpenBoost = 21,
  ShowFlyReward = 22,
  HideFlyReward = 23,
  AutoCollectOpen = 24,
  SpeedBoostOpen = 25,
  CameraToLastLockFloor = 26,
  ShowTopPanel = 27,
  HideTopPanel = 28,
  OpenDoubleIncome = 29,
  DoubleIncomeOpen = 30,
  ShowButton = 31,
  CEOUpgrade = 32,
  ShowTip = 33,
  FloorUpgrade = 34,
  OfflineTimeGain = 35,
};

// The enumeration's member name ("MoneyChange"), or its number when it has none.
const char* SendTypeName(SendType type);
