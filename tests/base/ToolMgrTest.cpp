// ToolMgr's rules beyond the time texts: weighted and plain removal, curve and circle points, the
// ground point under a screen point, colour text both ways, and language names.
#include "base/ToolMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/Fixture.h"

namespace {

class ToolMgrTest : public fgtest::WorldTest {};

void ExpectNear(const eng::Vec3& a, const eng::Vec3& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(ToolMgrTest, RandomAndRemoveDrawsByWeightAndNeverRepeats) {
  ExpectErrors({"list and weight count is unique", "getrandom list is null"});
  // Only the weighted element can come; it leaves both lists.
  std::vector<int> list{10, 20, 30};
  std::vector<int> weights{0, 5, 0};
  EXPECT_EQ(ToolMgr::RandomAndRemove(list, weights), 20);
  EXPECT_EQ(list, (std::vector<int>{10, 30}));
  EXPECT_EQ(weights, (std::vector<int>{0, 0}));
  // Nothing left with weight: an empty pick, the lists untouched.
  EXPECT_EQ(ToolMgr::RandomAndRemove(list, weights), 0);
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "getrandom list is null"));
  EXPECT_EQ(list.size(), 2u);

  // Drawing until empty gives every element once.
  list = {1, 2, 3, 4};
  weights = {1, 2, 3, 4};
  std::vector<int> drawn;
  while (!list.empty()) drawn.push_back(ToolMgr::RandomAndRemove(list, weights));
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(weights.empty());

  // Lists of different lengths: reported, nothing removed.
  list = {1, 2};
  weights = {1};
  log->Clear();
  EXPECT_EQ(ToolMgr::RandomAndRemove(list, weights), 0);
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "list and weight count is unique"));
  EXPECT_EQ(list.size(), 2u);

  // The first pick follows the weights: 1 in 4 for the first element, 3 in 4 for the second.
  int firsts = 0;
  for (int i = 0; i < 4000; ++i) {
    std::vector<int> l{1, 2};
    std::vector<int> w{1, 3};
    firsts += ToolMgr::RandomAndRemove(l, w) == 1;
  }
  EXPECT_NEAR(firsts / 4000.0, 0.25, 0.03);

  // The plain form: uniform, removing, T{} with the error for an empty list.
  std::vector<std::string> names{"a", "b"};
  const std::string one = ToolMgr::RandomAndRemove(names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_NE(names[0], one);
  ToolMgr::RandomAndRemove(names);
  log->Clear();
  EXPECT_EQ(ToolMgr::RandomAndRemove(names), "");
  EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, "getrandom list is null"));
}

TEST_F(ToolMgrTest, CurveAndCirclePoints) {
  const eng::Vec3 p0(0, 0, 0), p1(1, 2, 0), p2(2, 0, 0);
  auto curve = ToolMgr::GetPoint(p0, p1, p2, 4);
  ASSERT_EQ(curve.size(), 5u);
  EXPECT_EQ(curve.front(), p0);
  EXPECT_EQ(curve.back(), p2);
  ExpectNear(curve[2], eng::Vec3(1, 1, 0), "the middle of the curve");
  ExpectNear(curve[1], ToolMgr::Bezier(p0, p1, p2, 0.25f), "a quarter");
  EXPECT_EQ(ToolMgr::GetPoint(p0, p1, p2, 0).size(), 2u);  // at least one segment

  const eng::Vec3 c(1, 5, -2);
  const struct {
    bool yAxis;
    int count;
    std::vector<eng::Vec3> points;
  } cases[] = {
      {true, 4, {{3, 5, -2}, {1, 5, 0}, {-1, 5, -2}, {1, 5, -4}}},
      {false, 4, {{3, 5, -2}, {1, 7, -2}, {-1, 5, -2}, {1, 3, -2}}},
      {true, 1, {{3, 5, -2}}},
      {true, 0, {}},
      {false, -3, {}},
  };
  for (const auto& k : cases) {
    auto got = ToolMgr::GetCirclePoint(c, 2.f, k.count, k.yAxis);
    ASSERT_EQ(got.size(), k.points.size()) << k.count;
    for (size_t i = 0; i < got.size(); ++i)
      ExpectNear(got[i], k.points[i], "point " + std::to_string(i) + " of " + std::to_string(k.count));
  }
  for (const auto& p : ToolMgr::GetCirclePoint(c, 2.f, 7, true)) EXPECT_NEAR(glm::length(p - c), 2.f, 1e-4f);
}

TEST_F(ToolMgrTest, RayToPointFindsTheGroundUnderTheScreenPoint) {
  eng::Screen::SetSize(540, 960);
  eng::Node* n = scene->CreateNode("Camera");
  n->SetLocalPosition(eng::Vec3(0, 10, -10));
  n->LookAt(eng::Vec3(0, 0, 0));
  auto* cam = n->AddComponent<eng::Camera>();

  eng::Vec3 p(7, 7, 7);
  ASSERT_TRUE(ToolMgr::RayToPoint(cam, eng::Vec2(270, 480), 0.f, p));
  ExpectNear(p, eng::Vec3(0, 0, 0), "the screen centre looks at the origin");
  ASSERT_TRUE(ToolMgr::RayToPoint(cam, eng::Vec2(270, 480), 2.f, p));
  ExpectNear(p, eng::Vec3(0, 2, -2), "a raised ground is met sooner");
  // The camera looks down: the top of the screen still meets the ground, far away.
  ASSERT_TRUE(ToolMgr::RayToPoint(cam, eng::Vec2(270, 300), 0.f, p));
  EXPECT_GT(p.z, 0.f);
  // Above the camera the ground is behind it: no point.
  p = eng::Vec3(7, 7, 7);
  EXPECT_FALSE(ToolMgr::RayToPoint(cam, eng::Vec2(270, 480), 20.f, p));
  EXPECT_EQ(p, eng::Vec3(7, 7, 7));
  EXPECT_FALSE(ToolMgr::RayToPoint(nullptr, eng::Vec2(0, 0), 0.f, p));
}

TEST_F(ToolMgrTest, ColourTextRoundTripsAndBadTextIsReported) {
  ExpectErrors({" To Color Failed!"});
  for (const eng::Color c : {eng::Color::FromBytes(0, 0, 0, 0), eng::Color::FromBytes(255, 128, 7, 255),
                             eng::Color::FromBytes(18, 52, 86, 120), eng::Color::White()}) {
    const std::string hex = ToolMgr::ColorToHex(c);
    EXPECT_EQ(hex.size(), 9u) << hex;
    EXPECT_EQ(ToolMgr::HexToColor(hex).ToColor32(), c.ToColor32()) << hex;
  }
  EXPECT_EQ(ToolMgr::ColorToHex(eng::Color::FromBytes(255, 128, 7, 255)), "#FF8007FF");
  const struct {
    const char* text;
    eng::Color32 color;
  } reads[] = {{"#FF0000", {255, 0, 0, 255}}, {"00ff0080", {0, 255, 0, 128}}, {"#0000Ff", {0, 0, 255, 255}}};
  for (const auto& r : reads) EXPECT_EQ(ToolMgr::HexToColor(r.text).ToColor32(), r.color) << r.text;
  for (const char* bad : {"", "#", "#12345", "#1234567", "zzzzzz", "#FF0000FF00", "red"}) {
    log->Clear();
    EXPECT_EQ(ToolMgr::HexToColor(bad), eng::Color::White()) << bad;
    EXPECT_TRUE(log->ContainsAt(eng::LogLevel::Error, std::string("Hex ") + bad + " To Color Failed!")) << bad;
  }
}

TEST_F(ToolMgrTest, LanguageNamesAndTheRatingDialog) {
  const struct {
    const char* locale;
    const char* name;
  } cases[] = {{"zh_CN.UTF-8", "Chinese"},  {"ZH-tw", "Chinese"}, {"de-DE", "German"}, {"ja", "Japanese"},
               {"en_US.UTF-8", "English"},  {"C", "English"},     {"", "English"},     {"xx_YY", "English"},
               {"pt_BR@euro", "Portuguese"}};
  for (const auto& c : cases) EXPECT_EQ(ToolMgr::GetLangDesc(c.locale), c.name) << c.locale;

  int asked = 0;
  ToolMgr::ShowRate();  // no store: the line alone
  ToolMgr::rateDialog = [&asked] { ++asked; };
  ToolMgr::ShowRate();
  ToolMgr::rateDialog = nullptr;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(log->Count("Show Rate"), 2);
}

}  // namespace
