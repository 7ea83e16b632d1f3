#pragma once
// The main screen over the battle.
#include "ui/BaseWindowWrapper.h"

class MainWindow : public BaseWindowWrapper<MainWindow> {
 public:
};
