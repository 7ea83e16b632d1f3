#pragma once
// The marker component that the test prefabs under tests/data carry, to tell templates apart.
// Fixtures that load those prefabs register it (eng::ComponentRegistry::Add<fgtest::PrefabProbe>()).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace fgtest {

struct PrefabProbe : eng::ComponentT<PrefabProbe> {
  std::string text;
  void LoadFields(const eng::Fields& f) override { text = f.GetString("text", text); }
};

}  // namespace fgtest
