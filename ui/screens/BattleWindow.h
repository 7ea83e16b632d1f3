#pragma once
// A window without content; nothing opens it.
#include "ui/BaseWindowWrapper.h"

class BattleWindow : public BaseWindowWrapper<BattleWindow> {
 public:
};
