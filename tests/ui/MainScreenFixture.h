#pragma once
// The real game started in a test world: the start-up component runs the world lifecycle on the
// shipped tables and templates, opens the main screen and the money bar; the UI has pointer input
// at the reference size 540x960.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/RoadMgr.h"
#include "engine/core/Node.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "frame/Launch.h"
#include "frame/Send.h"
#include "support/Fixture.h"
#include "ui/UIRootTwoD.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/TopDataWindow.h"

namespace fgtest {

class MainScreenTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Screen::SetSize(540, 960);
    input = std::make_unique<eng::UiInput>(*scene);
    UIRootTwoD::Create();
  }
  void TearDown() override {
    scene->Clear();
    input.reset();
    WorldTest::TearDown();
  }

  // Starts the game with `floors` as the highest unlocked floor of the current world (-1: none).
  void StartGame(int floors) {
    RoadMgr::Instance()->m_RoadFLV = floors;
    scene->CreateNode("Launch")->AddComponent<Launch>();
    StepFrames(1);
    main = MainWindow::Instance();
    top = TopDataWindow::Instance();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(top, nullptr);
  }

  eng::Node* MainNode(const std::string& path) const { return main->node()->Find(path); }
  eng::Node* TopNode(const std::string& path) const { return top->node()->Find(path); }
  bool Shown(eng::Node* n) const { return n && n->activeInHierarchy(); }
  bool MainShown(const std::string& path) const { return Shown(MainNode(path)); }
  std::string MainText(const std::string& path) const {
    eng::Node* n = MainNode(path);
    auto* t = n ? n->GetComponent<eng::Text>() : nullptr;
    return t ? t->text() : "<no text at " + path + ">";
  }
  std::string TopText(const std::string& path) const {
    eng::Node* n = TopNode(path);
    auto* t = n ? n->GetComponent<eng::Text>() : nullptr;
    return t ? t->text() : "<no text at " + path + ">";
  }
  // A tap at the centre of the node, through the real input path, handled in the next frame.
  void Tap(eng::Node* n) {
    ASSERT_NE(n, nullptr);
    eng::UiLayout::Run(*scene, eng::Vec2(540.f, 960.f));
    eng::Vec2 p;
    ASSERT_TRUE(eng::UiLayout::ScreenCenter(n, p)) << n->Path();
    input->InjectTap(p);
    StepFrames(1);
  }
  void TapMain(const std::string& path) { Tap(MainNode(path)); }

  std::unique_ptr<eng::UiInput> input;
  MainWindow* main = nullptr;
  TopDataWindow* top = nullptr;
};

}  // namespace fgtest
