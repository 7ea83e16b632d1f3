/*
 * Checks that UI components configure themselves from prefab fields and that a cloned scroll view
 * finds its own content. TableFields stands in for the asset loader's fields: it serves a flat map
 * through the Fields interface and returns the caller's default when a key is missing or holds
 * another type. Each widget's LoadFields reads from such a table, and the test compares the
 * resulting properties. The scene test loads a ScrollRect with paths instead of pointers, clones
 * it and checks where the clone's references lead.
 */
#include <map>
#include <variant>

#include "UiTestScene.h"
#include "engine/assets/Prefabs.h"
#include "engine/core/Fields.h"
#include "engine/render/MeshBox.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// Prefab fields as the asset loader hands them over, from a flat table.
class TableFields : public Fields {
 public:
  using Value = std::variant<bool, double, std::string, std::vector<double>>;
  // std::less<> lets the map be searched with a string_view, without building a std::string for
  // each lookup.
  explicit TableFields(std::map<std::string, Value, std::less<>> v) : v_(std::move(v)) {}
  // True for a key of whatever type, so Has can succeed while a typed getter still returns its
  // default.
  bool Has(std::string_view n) const override { return v_.find(n) != v_.end(); }
  bool GetBool(std::string_view n, bool d) const override { return Get<bool>(n, d); }
  // The table has no integer type: whole numbers are stored as double and cut back here, and the
  // default takes the same path. Tables therefore write 3.0, as a plain 3 converts to no single
  // alternative of Value.
  int64_t GetInt(std::string_view n, int64_t d) const override {
    return static_cast<int64_t>(Get<double>(n, static_cast<double>(d)));
  }
  double GetDouble(std::string_view n, double d) const override { return Get<double>(n, d); }
  std::string GetString(std::string_view n, const std::string& d) const override { return Get<std::string>(n, d); }
  // The default counts only as a whole. A list shorter than four is filled with zeros, so {80, 64}
  // gives (80, 64, 0, 0), and entries past the fourth are ignored.
  Vec4 GetVec(std::string_view n, const Vec4& d) const override {
    auto it = v_.find(n);
    if (it == v_.end() || !std::holds_alternative<std::vector<double>>(it->second)) return d;
    const auto& a = std::get<std::vector<double>>(it->second);
    Vec4 out(0.f);
    for (size_t i = 0; i < a.size() && i < 4; ++i) out[static_cast<int>(i)] = static_cast<float>(a[i]);
    return out;
  }
  std::vector<double> GetNumbers(std::string_view n) const override {
    auto it = v_.find(n);
    return (it != v_.end() && std::holds_alternative<std::vector<double>>(it->second))
               ? std::get<std::vector<double>>(it->second)
               : std::vector<double>{};
  }
  std::vector<std::string> GetStrings(std::string_view) const override { return {}; }
  // Nested objects and string lists do not occur in a flat table, so these report nothing.
  std::unique_ptr<Fields> GetObject(std::string_view) const override { return nullptr; }
  std::vector<std::unique_ptr<Fields>> GetObjects(std::string_view) const override { return {}; }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> k;
    for (auto& [key, v] : v_) k.push_back(key);
    return k;
  }

 private:
  template <class T>
  T Get(std::string_view n, T d) const {
    // The stored type must match T exactly; a number asked for as a string gives the default, not
    // a converted value.
    auto it = v_.find(n);
    return (it != v_.end() && std::holds_alternative<T>(it->second)) ? std::get<T>(it->second) : d;
  }
  std::map<std::string, Value, std::less<>> v_;
};

using V = std::vector<double>;

TEST(UiFieldsTest, PrefabFieldsConfigureWidgetsByNameAndNumber) {
  RectTransform rt;
  rt.LoadFields(TableFields({{"anchorMin", V{0, 1}},
                             {"anchorMax", V{1, 1}},
                             {"pivot", V{0.5, 1}},
                             {"sizeDelta", V{0, 72}},
                             {"anchoredPosition", V{0, -8}}}));
  EXPECT_EQ(rt.anchorMax(), Vec2(1, 1));
  EXPECT_EQ(rt.sizeDelta(), Vec2(0, 72));
  EXPECT_EQ(rt.anchoredPosition(), Vec2(0, -8));

  Image img;
  // Enums arrive in both forms here: type by name, fillMethod by number.
  img.LoadFields(TableFields({{"color", std::string("#3CB371")},
                              {"type", std::string("Filled")},
                              {"fillMethod", 2.0},
                              {"fillAmount", 1.5},
                              {"raycastTarget", false},
                              {"cornerRadius", 18.0},
                              {"alpha", 0.5}}));
  // The separate alpha field ends up in the last byte: 0.5 * 255 = 127.5, rounded to 128 = 0x80.
  EXPECT_EQ(img.color().ToHex(), "#3CB37180");
  EXPECT_EQ(img.type, ImageType::Filled);
  EXPECT_EQ(img.fillMethod, FillMethod::Radial360);
  EXPECT_EQ(img.fillAmount(), 1.f);  // clamped
  EXPECT_FALSE(img.raycastTarget);
  EXPECT_EQ(img.cornerRadius, 18.f);

  Text text;
  text.LoadFields(TableFields({{"text", std::string("升级")},
                               {"fontSize", 28.0},
                               {"alignment", std::string("MiddleCenter")},
                               {"bestFit", true},
                               {"outlineColor", V{0.35, 0.23, 0, 1}},
                               {"outlineWidth", 2.0},
                               {"horizontalOverflow", std::string("Overflow")}}));
  EXPECT_EQ(text.text(), "升级");
  EXPECT_EQ(text.fontSize, 28);
  EXPECT_EQ(text.alignment, TextAnchor::MiddleCenter);
  EXPECT_TRUE(text.bestFit);
  EXPECT_EQ(text.horizontalOverflow, HorizontalWrapMode::Overflow);
  // Each component is scaled by 255 and rounded: 0.35 gives 89.25, so 89 = 0x59, and 0.23 gives
  // 58.65, so 59 = 0x3B.
  EXPECT_EQ(text.outlineColor.ToHex(), "#593B00FF");

  // Unknown enum names keep the default rather than picking a wrong value.
  Image other;
  other.LoadFields(TableFields({{"type", std::string("Tiled")}}));
  EXPECT_EQ(other.type, ImageType::Simple);

  // In a prefab "type" is the component's name: the image type goes by "imageType" there.
  auto fromPrefab = Prefabs::Build(
      R"({"name": "P", "components": [{"type": "Image", "imageType": "Sliced", "sprite": "panel"}]})", "t");
  // An ASSERT, because the next line dereferences the result.
  ASSERT_NE(fromPrefab, nullptr);
  EXPECT_EQ(fromPrefab->GetComponent<Image>()->type, ImageType::Sliced);

  Canvas canvas;
  canvas.LoadFields(TableFields({{"renderMode", std::string("WorldSpace")}, {"sortingOrder", 3.0}}));
  EXPECT_TRUE(canvas.isWorldSpace());
  EXPECT_EQ(canvas.sortingOrder(), 3);

  Button button;
  button.LoadFields(TableFields({{"interactable", false}, {"pressedColor", std::string("#2E8B57")}}));
  EXPECT_FALSE(button.interactable());
  // A colour written without alpha is opaque.
  EXPECT_EQ(button.pressedColor.ToHex(), "#2E8B57FF");

  GridLayoutGroup grid;
  grid.LoadFields(TableFields(
      {{"cellSize", V{80, 64}}, {"constraint", std::string("FixedColumnCount")}, {"constraintCount", 1.0}}));
  EXPECT_EQ(grid.cellSize, Vec2(80, 64));
  EXPECT_EQ(grid.constraint, GridConstraint::FixedColumnCount);

  MeshBox box;
  box.LoadFields(TableFields({{"size", V{6, 0.2, 2}}, {"color", std::string("#D9C7A3")}, {"sortingLayer", -1.0}}));
  // GetVec narrows to float, so 0.2 has to be compared as 0.2f.
  EXPECT_EQ(box.size, Vec3(6, 0.2f, 2));
  EXPECT_EQ(box.sortingLayer, -1);
}

class UiFieldsSceneTest : public fgtest::UiTest {};

TEST_F(UiFieldsSceneTest, ScrollViewFindsItsContentByPathInEveryClone) {
  Node* canvas = MakeCanvas("Canvas");
  Node* view = MakeRect(canvas, "List", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
  Node* content = MakeRect(view, "Viewport", {0, 0}, {1, 1}, {0, 0});
  // The variable content holds the Viewport node; the node named Content is this child of it, two
  // levels below the list.
  MakeRect(content, "Content", {0, 1}, {1, 1}, {0, 900}, {0, 0}, {0.5f, 1});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->LoadFields(
      TableFields({{"content", std::string("Viewport/Content")}, {"viewport", std::string("Viewport")}}));
  ASSERT_NE(scroll->content(), nullptr);
  // The copy lives under the same canvas as the original, so both have a Viewport/Content.
  Node* copy = scene->Instantiate(*view, canvas);
  auto* copied = copy->GetComponent<ScrollRect>();
  ASSERT_NE(copied->content(), nullptr);
  // A reference copied as it stands would be non-null too, but would point into the original; only
  // the parent check tells them apart.
  EXPECT_TRUE(copied->content()->node()->IsChildOf(copy));
  EXPECT_TRUE(copied->viewport()->node()->IsChildOf(copy));
}

}  // namespace
