#include "engine/ui/RectMask.h"

#include "engine/core/Registry.h"

namespace eng {
REGISTER_COMPONENT(RectMask);
}
