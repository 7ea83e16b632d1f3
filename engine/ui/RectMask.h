#pragma once
// Clips the UI below its node to the node's rectangle, for drawing and for pointer hits (a
// scroll list's viewport).
#include "engine/core/Component.h"

namespace eng {

class RectMask : public ComponentT<RectMask> {};

}  // namespace eng
