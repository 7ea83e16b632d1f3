#pragma once
// A window without content, opened and closed through OpenThis / CloseThis.
#include "ui/BaseWindowWrapper.h"

class CopyWindow : public BaseWindowWrapper<CopyWindow> {
 public:
};
