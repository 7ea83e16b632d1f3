#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real manager replaces this file.
#include "frame/Singleton.h"

class LoadingWindow : public Singleton<LoadingWindow> {
 public:
};
