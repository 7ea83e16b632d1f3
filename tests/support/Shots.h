#pragma once
// Pictures of what a test looked at: with FG_SHOT_DIR=<folder> set, SaveShot writes the scene as
// it stands, at 540x960, to <folder>/<file>; without it, nothing.
#include <string>

namespace eng {
class Scene;
}

namespace fgtest {

void SaveShot(eng::Scene& scene, const std::string& file);

}  // namespace fgtest
