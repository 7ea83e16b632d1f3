// Leaving the process with templates still cached: the components in them unregister from the
// engine's lists while the other statics are destroyed, in whatever order that happens. (The
// AddressSanitizer build reports the use of a destroyed list; the plain build may not notice.)
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/assets/Prefabs.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBox.h"
#include "engine/ui/Canvas.h"
#include "support/Fixture.h"

namespace {

class ExitTest : public fgtest::WorldTest {};

TEST_F(ExitTest, CachedTemplatesWithRegisteredComponentsSurviveExit) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    eng::Prefabs::CachedCount();  // the template cache exists before the component lists
    eng::Node* live = scene->CreateNode("Live");
    live->AddComponent<eng::Canvas>();
    live->AddComponent<eng::Camera>();
    live->AddComponent<eng::DirectionalLight>();
    live->AddComponent<eng::MeshBox>();
    StepFrames(1);
    auto tmpl = std::make_unique<eng::Node>("Cached");
    tmpl->AddComponent<eng::Canvas>();
    tmpl->AddComponent<eng::Camera>();
    tmpl->AddComponent<eng::DirectionalLight>();
    tmpl->AddComponent<eng::MeshBox>();
    eng::Prefabs::Register("test/Exit", std::move(tmpl));
    scene.release();  // left to the exit, as the game's own objects are
    std::exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

}  // namespace
