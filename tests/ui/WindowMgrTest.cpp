/*
 * Checks the window manager against small window types that write every lifecycle hook into a
 * shared journal. SetUp registers these types, builds a prefab for each from JSON and creates the
 * UI root, and the tests then open and close windows through the manager and compare the journal,
 * its lists and the scene nodes. The JSON settings choose what a window exercises: its group,
 * canvas, mask, empty-area catcher or animation. TearDown undoes the prefabs and the journal
 * pointer, which are global, so one test leaves nothing behind for the next.
 */
#include <gtest/gtest.h>

#include "engine/assets/Prefabs.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "support/Fixture.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/MaskItemView.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "ui/screens/TopDataWindow.h"

namespace {

// Points at the running test's journal between SetUp and TearDown, and is null otherwise, when
// hooks are dropped instead of recorded.
std::vector<std::string>* g_journal = nullptr;

// T is the concrete window, so an entry carries that window's own name, as in "WinPlain.OnOpen",
// though the hooks are written once here.
template <class T>
struct JournalWindow : BaseWindowWrapper<T> {
  void Note(const char* hook) {
    if (g_journal) g_journal->push_back(std::string(eng::TypeNameOf<T>()) + "." + hook);
  }
  void InitCtrl() override { Note("InitCtrl"); }
  void OnPreOpen() override { Note("OnPreOpen"); }
  void InitMsg() override { Note("InitMsg"); }
  void OnOpen() override { Note("OnOpen"); }
  void ClearMsg() override { Note("ClearMsg"); }
  void OnPreClose() override { Note("OnPreClose"); }
  void OnClose() override {
    Note("OnClose");
    // The base step must still run: it gives the mask back and hides the node. The other hooks
    // replace empty base ones and need no such call.
    BaseWindow::OnClose();
  }
};

// Each window needs a type of its own, because the manager finds windows by class name and the
// prefab path is built from the same name.
struct WinPlain : JournalWindow<WinPlain> {};
struct WinOther : JournalWindow<WinOther> {};
struct WinGroupA : JournalWindow<WinGroupA> {};
struct WinGroupB : JournalWindow<WinGroupB> {};
struct WinMasked : JournalWindow<WinMasked> {};
struct WinMasked2 : JournalWindow<WinMasked2> {};
struct WinCatcher : JournalWindow<WinCatcher> {};
struct WinScaled : JournalWindow<WinScaled> {};
struct WinCustom : JournalWindow<WinCustom> {};

class WindowMgrTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    fgtest::WorldTest::SetUp();
    // The types are registered before any Define, since the prefab JSON refers to them by name.
    eng::ComponentRegistry::Add<WinPlain>();
    eng::ComponentRegistry::Add<WinOther>();
    eng::ComponentRegistry::Add<WinGroupA>();
    eng::ComponentRegistry::Add<WinGroupB>();
    eng::ComponentRegistry::Add<WinMasked>();
    eng::ComponentRegistry::Add<WinMasked2>();
    eng::ComponentRegistry::Add<WinCatcher>();
    eng::ComponentRegistry::Add<WinScaled>();
    eng::ComponentRegistry::Add<WinCustom>();
    g_journal = &journal;
    root = UIRootTwoD::Create();
    Define("WinPlain", R"({"type": "WindowInfo"})");
    Define("WinOther", R"({"type": "WindowInfo"})");
    Define("WinGroupA", R"({"type": "WindowInfo", "group": 3})");
    // Same group as WinGroupA but on the modal canvas, which shows that exclusion goes by group
    // and not by canvas.
    Define("WinGroupB", R"({"type": "WindowInfo", "group": 3, "windowType": "Modal"})");
    Define("WinMasked", R"({"type": "WindowInfo", "mask": true, "windowType": "Modal"})");
    Define("WinMasked2", R"({"type": "WindowInfo", "mask": true, "windowType": "Modal"})");
    Define("WinCatcher", R"({"type": "WindowInfo", "closeOnEmpty": true})");
    // Animation types may be given by name or by number; the closing one here fades the window
    // out.
    Define("WinScaled", R"({"type": "WindowInfo", "openAnimType": "Scale", "closeAnimType": 3, "animTime": 0.3})");
    Define("WinCustom", R"({"type": "WindowInfo", "openAnimType": "Custom", "closeAnimType": "Custom"})");
    // This prefab has settings but no window component, for the failure test. It bypasses Define,
    // so its path is added to the cleanup list by hand.
    defined.push_back("ui/Win_NoScript");
    eng::Prefabs::Register(
        "ui/Win_NoScript",
        eng::Prefabs::Build(R"({"name": "Win_NoScript", "components": [{"type": "WindowInfo"}]})", "t"));
  }
  void TearDown() override {
    // The scene goes first, while the prefabs and the journal still exist. The pointer is cleared
    // before the fixture, which owns the journal, is destroyed.
    scene->Clear();
    for (auto& p : defined) eng::Prefabs::Forget(p);
    g_journal = nullptr;
    fgtest::WorldTest::TearDown();
  }
  void Define(const std::string& name, const std::string& info) {
    // For "WinPlain" this builds an object Win_WinPlain with a RectTransform, the given settings,
    // a WinPlain component and a child Root, registered as ui/Win_WinPlain.
    std::string json = R"({"name": "Win_)" + name + R"(", "components": [{"type": "RectTransform"}, )" + info +
                       R"(, {"type": ")" + name + R"("}], "children": [{"name": "Root"}]})";
    defined.push_back("ui/Win_" + name);
    // A failed ASSERT leaves only this helper; SetUp carries on with the next window.
    ASSERT_NE(eng::Prefabs::Register("ui/Win_" + name, eng::Prefabs::Build(json, name)), nullptr) << name;
  }
  WindowMgr* mgr() { return WindowMgr::Instance(); }
  std::vector<std::string> journal;
  std::vector<std::string> defined;
  UIRootTwoD* root = nullptr;
};

TEST_F(WindowMgrTest, HookOrderAndOpeningTwice) {
  mgr()->OpenWindow<WinPlain>();
  mgr()->OpenWindow<WinPlain>();
  EXPECT_EQ(mgr()->openList, (std::vector<std::string>{"WinPlain"}));
  // The second open adds neither a hook nor a list entry. OnOpen is present without a frame being
  // stepped, because these settings start no tween.
  EXPECT_EQ(journal, (std::vector<std::string>{"WinPlain.InitCtrl", "WinPlain.OnPreOpen", "WinPlain.InitMsg",
                                               "WinPlain.OnOpen"}));
  eng::Node* n = WinPlain::Instance()->node();
  EXPECT_EQ(n->name(), "Win_WinPlain");
  EXPECT_EQ(n->parent(), root->normalCanvas.get());
  EXPECT_TRUE(n->activeSelf());
  journal.clear();
  WinPlain::CloseThis();
  WinPlain::CloseThis();  // closing a closed window does nothing
  EXPECT_EQ(journal, (std::vector<std::string>{"WinPlain.ClearMsg", "WinPlain.OnPreClose", "WinPlain.OnClose"}));
  EXPECT_FALSE(n->activeSelf());
  EXPECT_TRUE(mgr()->openList.empty());
  // Reopening reuses the object: no second creation step.
  journal.clear();
  WinPlain::OpenThis();
  EXPECT_EQ(journal.front(), "WinPlain.OnPreOpen");
  EXPECT_EQ(WinPlain::Instance()->node(), n);
}

TEST_F(WindowMgrTest, GroupsAreExclusiveExceptGroupZero) {
  WinPlain::OpenThis();
  WinOther::OpenThis();
  WinGroupA::OpenThis();
  EXPECT_EQ(mgr()->openList, (std::vector<std::string>{"WinPlain", "WinOther", "WinGroupA"}));
  WinGroupB::OpenThis();
  EXPECT_EQ(mgr()->openList, (std::vector<std::string>{"WinPlain", "WinOther", "WinGroupB"}));
  EXPECT_FALSE(WinGroupA::Instance()->hasOpen);
  EXPECT_EQ(WinGroupB::Instance()->node()->parent(), root->modalCanvas.get());
  // WinPlain and WinOther set no group and so belong to group 0, whose windows may be open
  // together but can still be closed as a group.
  mgr()->CloseGroupWindow(0);
  EXPECT_EQ(mgr()->openList, (std::vector<std::string>{"WinGroupB"}));
}

TEST_F(WindowMgrTest, ClosingANeverCreatedWindowCreatesItHidden) {
  mgr()->CloseWindow("WinOther");
  ASSERT_EQ(mgr()->allList.count("WinOther"), 1u);
  BaseWindow* w = mgr()->allList["WinOther"].get();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->hasOpen);
  EXPECT_FALSE(w->node()->activeSelf());
  // Only the creation hook ran: DoClose returns at once for a window that is not open, so no
  // closing hooks follow.
  EXPECT_EQ(journal, (std::vector<std::string>{"WinOther.InitCtrl"}));
  // Reading an Instance before any open does the same.
  TopDataWindow* top = TopDataWindow::Instance();
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(top->hasOpen);
  EXPECT_FALSE(top->node()->activeSelf());
}

TEST_F(WindowMgrTest, MaskSitsDirectlyBehindAndIsReused) {
  WinPlain::OpenThis();
  WinMasked::OpenThis();
  MaskItemView* m = WinMasked::Instance()->mask;
  ASSERT_NE(m, nullptr);
  eng::Node* maskNode = m->ItemGO.get();
  eng::Node* win = WinMasked::Instance()->node();
  EXPECT_EQ(maskNode->name(), "Mask");
  EXPECT_EQ(maskNode->parent(), win->parent());
  // With the mask one sibling index lower, it is drawn over everything earlier on the canvas but
  // under its own window.
  EXPECT_EQ(maskNode->GetSiblingIndex() + 1, win->GetSiblingIndex());
  EXPECT_EQ(m->State, UIMaskState::Use);
  WinMasked::CloseThis();
  // Closing marks the view as free without destroying it, which is what lets the next masked
  // window take the same one.
  EXPECT_EQ(m->State, UIMaskState::None);
  EXPECT_FALSE(maskNode->activeSelf());
  WinMasked2::OpenThis();
  EXPECT_EQ(WinMasked2::Instance()->mask, m);
  EXPECT_EQ(mgr()->maskItemViewList.size(), 1u);
  // Two masked windows at once need two masks.
  WinMasked::OpenThis();
  // WinMasked2 still holds the first mask, so reopening WinMasked has to add a second.
  EXPECT_EQ(mgr()->maskItemViewList.size(), 2u);
}

TEST_F(WindowMgrTest, EmptyAreaCatcherClosesTheWindow) {
  WinCatcher::OpenThis();
  eng::Node* win = WinCatcher::Instance()->node();
  // The catcher is the first child, behind the window's other content.
  eng::Node* catcher = win->GetChild(0);
  ASSERT_NE(catcher, nullptr);
  EXPECT_EQ(catcher->name(), "EmptyClose");
  catcher->GetComponent<eng::Button>()->Click();
  EXPECT_FALSE(WinCatcher::Instance()->hasOpen);
  WinCatcher::OpenThis();
  // The catcher is made in the creation step, which runs once per window object, so reopening must
  // not add another.
  int catchers = 0;
  for (auto& c : win->children()) catchers += c->name() == "EmptyClose";
  EXPECT_EQ(catchers, 1);
}

TEST_F(WindowMgrTest, OpenTweenRunsOnUnscaledTime) {
  // A time scale of 0 stands for a paused game; a tween on scaled time would never finish here.
  eng::Time::SetTimeScale(0.f);
  WinScaled::OpenThis();
  eng::Node* n = WinScaled::Instance()->node();
  EXPECT_FLOAT_EQ(n->localScale().x, 0.f);
  StepFrames(17);  // 0.283 s
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "WinScaled.OnOpen"), 0);
  // The 0.3 s tween lasts 18 frames at 60 per second. 17 frames fall short of it, and 19 pass it
  // with one to spare for rounding.
  StepFrames(2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "WinScaled.OnOpen"), 1);
  EXPECT_FLOAT_EQ(n->localScale().x, 1.f);
  // Closing fades out, then hides; a close during the open tween stops it (no OnOpen).
  WinScaled::CloseThis();
  // The node stays active while the fade runs, and is hidden only by OnClose at its end.
  EXPECT_TRUE(n->activeSelf());
  StepFrames(20);
  EXPECT_FALSE(n->activeSelf());
  EXPECT_NEAR(n->GetComponent<eng::CanvasGroup>()->alpha(), 0.f, 1e-6f);
  journal.clear();
  WinScaled::OpenThis();
  StepFrames(5);
  WinScaled::CloseThis();
  // 30 frames is 0.5 s, longer than the whole open tween, so an OnOpen that had survived the close
  // would have shown up by now.
  StepFrames(30);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "WinScaled.OnOpen"), 0);
  // The time scale is static state, so it is put back to normal.
  eng::Time::SetTimeScale(1.f);
}

TEST_F(WindowMgrTest, FailuresAreLogged) {
  ExpectErrors({"Failed UIPrb_Local from ui/Win_NoSuchWindow", "无法获得窗口NoSuchWindow资源！",
                "open window fail window is null NoSuchWindow", "预制上没有挂对应的脚本:NoScript",
                "open window fail window is null NoScript", "未实现"});
  mgr()->OpenWindow("NoSuchWindow");
  mgr()->OpenWindow("NoSuchWindow");
  // The missing resource is reported on the first attempt only, while the failed open is reported
  // both times.
  EXPECT_EQ(log->Count("无法获得窗口NoSuchWindow资源！"), 1);
  EXPECT_EQ(log->Count("open window fail window is null NoSuchWindow"), 2);
  mgr()->OpenWindow("NoScript");
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "预制上没有挂对应的脚本:NoScript"));
  WinCustom::OpenThis();
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "未实现"));
  // A Custom animation logs an error, yet the window still completes its opening.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "WinCustom.OnOpen"), 1);
}

TEST_F(WindowMgrTest, SecondUiRootIsDestroyed) {
  UIRootTwoD::Create();
  EXPECT_TRUE(log->Contains(" UIRoot2D Already Awaked !!! "));
  // The count waits for one frame, so that the removal of the extra root has taken effect.
  StepFrames(1);
  EXPECT_EQ(UIRootTwoD::Instance(), root);
  int roots = 0;
  for (auto& r : scene->roots()) roots += r->name() == "UIRoot";
  EXPECT_EQ(roots, 1);
}

}  // namespace
