#pragma once
// The loading screen shown while the tables load.
#include "ui/BaseWindowWrapper.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
 public:
};
