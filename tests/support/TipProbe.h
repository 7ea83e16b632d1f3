#pragma once
// The floating tip line on screen now (AutoTipGBMgr's first slot), for tests of what a tap says.
#include <string>

#include "battle/AutoTipGBMgr.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"

namespace fgtest {

// The tip's text, or "" when no tip is on show.
inline std::string TipText() {
  eng::Node* tip = AutoTipGBMgr::tip().empty() ? nullptr : AutoTipGBMgr::tip()[0];
  if (!tip || !tip->activeInHierarchy()) return "";
  eng::Node* label = tip->Find("Text");
  auto* t = label ? label->GetComponent<eng::Text>() : nullptr;
  return t ? t->text() : "<no label>";
}

}  // namespace fgtest
