#pragma once
// Placeholder: the world lifecycle calls it in its fixed order; the real component replaces this file.
#include "base/Singleton.h"

class SoundMgr : public SingletonComponent<SoundMgr> {
 public:
};
