#include "engine/ui/RectMask.h"

namespace eng {}
