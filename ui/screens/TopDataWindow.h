#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real manager replaces this file.
#include "frame/Singleton.h"

class TopDataWindow : public Singleton<TopDataWindow> {
 public:
  void OpenThis() { isOpen = true; }
  void SetView() {}
  bool isOpen = false;
};
