// The tip column: a button per tip the tips announce, newest last, each opening its tip's window;
// buttons are reused before new ones are cloned.
#include <map>

#include "MainScreenFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipMgr.h"
#include "refdata/RefTipGift.h"
#include "ui/screens/TipWindowOpener.h"

namespace {

using fgtest::MainScreenTest;

// Each test runs with the four window openers swapped for recorders, so a tap on a tip button
// appends its kind and tip to opened instead of opening a window.
class MainTipColumnTest : public MainScreenTest {
 protected:
  void SetUp() override {
    MainScreenTest::SetUp();
    // Must run before the assignments below, which overwrite the openers. The values fill Saved by
    // position, and its first three fields share a type, so a swapped pair would still compile.
    saved = {TipWindowOpener::guide(), TipWindowOpener::news(), TipWindowOpener::cashGift(),
             TipWindowOpener::goldItem()};
    TipWindowOpener::guide() = [this](const std::shared_ptr<TipInfo>& t) { opened.push_back({"guide", t}); };
    TipWindowOpener::news() = [this](const std::shared_ptr<TipInfo>& t) { opened.push_back({"news", t}); };
    TipWindowOpener::cashGift() = [this](const std::shared_ptr<TipInfo>& t) { opened.push_back({"cash", t}); };
    // The gold opener takes an extra int, which the recorder drops.
    TipWindowOpener::goldItem() = [this](const std::shared_ptr<TipInfo>& t, int) { opened.push_back({"gold", t}); };
  }
  // The recorders capture this, so they have to be replaced before the fixture is destroyed; a
  // later call would otherwise reach a dead object.
  void TearDown() override {
    TipWindowOpener::guide() = saved.guide;
    TipWindowOpener::news() = saved.news;
    TipWindowOpener::cashGift() = saved.cashGift;
    TipWindowOpener::goldItem() = saved.goldItem;
    MainScreenTest::TearDown();
  }
  eng::Node* Column() { return MainNode("Root/Top/LeftPanel/Tip"); }
  float ColumnHeight() { return Column()->GetComponent<eng::RectTransform>()->sizeDelta().y; }
  // The tip buttons on screen, top to bottom.
  std::vector<eng::Node*> ShownButtons() {
    std::vector<eng::Node*> out;
    // Freed buttons stay in the column as inactive children, so the child count alone says nothing
    // about what is on screen.
    for (auto& c : Column()->children())
      if (c->activeSelf()) out.push_back(c.get());
    return out;
  }
  static std::string Icon(eng::Node* button) {
    return button->Find("BtnInformation/Image")->GetComponent<eng::Image>()->spriteName();
  }
  TipGift& gifts() { return TipMgr::Instance()->tipGift; }

  struct Saved {
    TipWindowOpener::Open guide, news, cashGift;
    TipWindowOpener::OpenGold goldItem;
  } saved;
  // In tap order. Holding the shared pointers lets a test compare the very tip object that was
  // handed over.
  std::vector<std::pair<std::string, std::shared_ptr<TipInfo>>> opened;
};

TEST_F(MainTipColumnTest, ACashGiftOpensTheGiftWindowFreesItsButtonAndTheNextTipReusesIt) {
  StartGame(0);
  gifts().RandomTip();  // the first cash gift of a world always comes
  std::vector<eng::Node*> shown = ShownButtons();
  ASSERT_EQ(shown.size(), 1u);
  // Kept to check further down that the gold tip gets this same node and not a new clone.
  eng::Node* button = shown[0];
  EXPECT_EQ(Icon(button), "chest_16");
  EXPECT_EQ(ColumnHeight(), 72.f);

  // The tap both opens the window and frees the button: the column is back to 0 with no frame
  // stepped in between.
  Tap(button->Find("BtnInformation"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, "cash");
  EXPECT_EQ(opened[0].second, gifts().GetGiftTip(TipGiftType::Cash));
  EXPECT_TRUE(ShownButtons().empty());
  EXPECT_EQ(ColumnHeight(), 0.f);

  gifts().RandomGold();
  shown = ShownButtons();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], button) << "the freed button is reused";
  EXPECT_EQ(Icon(button), "Upgrade_MineralTreasure");
  Tap(button->Find("BtnInformation"));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].first, "gold");
}

TEST_F(MainTipColumnTest, EachKindOfTipOpensItsOwnWindowAndTheNewestShowsLast) {
  StartGame(0);
  TipMgr* tips = TipMgr::Instance();
  // Stops the test here if a list is empty, since indexing [0] below would then be undefined.
  ASSERT_FALSE(tips->tipGuide.infoList.empty());
  ASSERT_FALSE(tips->tipNews.infoList.empty());
  std::shared_ptr<TipInfo> guide = tips->tipGuide.infoList[0];
  std::shared_ptr<TipInfo> news = tips->tipNews.infoList[0];
  Send::SendMsg(SendType::ShowTip, guide);
  Send::SendMsg(SendType::ShowTip, news);
  // Converted to the base pointer type, so it is sent as the same type as the guide and news tips.
  Send::SendMsg(SendType::ShowTip, std::shared_ptr<TipInfo>(gifts().GetGiftTip(TipGiftType::Cash)));
  std::vector<eng::Node*> shown = ShownButtons();
  ASSERT_EQ(shown.size(), 3u);
  // Three rows of 72: 3 x 72 = 216.
  EXPECT_EQ(ColumnHeight(), 216.f);
  EXPECT_EQ(Icon(shown[0]), "tip!03");
  EXPECT_EQ(Icon(shown[1]), "iconNews");
  EXPECT_EQ(Icon(shown[2]), "chest_16");

  // The list was copied before the first tap, so buttons hiding during the loop do not disturb it.
  for (eng::Node* b : shown) Tap(b->Find("BtnInformation"));
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], std::make_pair(std::string("guide"), guide));
  EXPECT_EQ(opened[1], std::make_pair(std::string("news"), news));
  EXPECT_EQ(opened[2].first, "cash");
  EXPECT_EQ(ColumnHeight(), 0.f);
}

TEST_F(MainTipColumnTest, ATipWhoseWindowTakesNoTipIsGivenBackAtOnce) {
  // Set after SetUp has saved the real opener, so TearDown still restores that one.
  TipWindowOpener::cashGift() = nullptr;
  StartGame(0);
  gifts().RandomTip();
  ASSERT_EQ(gifts().curShowCount, 1);
  // at(0) throws when no button is shown, which fails the test instead of reading past the end.
  Tap(ShownButtons().at(0)->Find("BtnInformation"));
  EXPECT_EQ(gifts().curShowCount, 0) << "its group may show it again";
  EXPECT_TRUE(log->ContainsPart("TipGiftWindow"));

  // A gift of a kind no window shows is given back too.
  RefTipGift row;
  row.TipGiftType = TipGiftType::None;
  auto odd = std::make_shared<TipGiftInfo>();
  odd->Init(&gifts(), TipType::Gift, &row);
  // This tip is sent directly, not through RandomTip, so the count is raised by hand: 0 to 1 here,
  // and back to 0 when the tap gives the tip back.
  gifts().ChangeShowCount(1);
  Send::SendMsg(SendType::ShowTip, std::shared_ptr<TipInfo>(odd));
  Tap(ShownButtons().at(0)->Find("BtnInformation"));
  EXPECT_EQ(gifts().curShowCount, 0);
  // Covers both taps of this test: neither reached a recorder.
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(ShownButtons().empty());
}

}  // namespace
