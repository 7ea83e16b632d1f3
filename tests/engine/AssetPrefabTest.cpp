/*
 * Loads prefabs from JSON and checks the node trees, component fields and log lines that result.
 * Two components registered by the fixture act as instruments: PrefabProbe stores typed fields and
 * hook calls, and FieldsEcho stores a text dump of whatever its fields return. Load takes a
 * resource path and is checked for templates, nesting, overrides and cycles, while Build takes
 * text directly and is compared with ParseJsonFields as the reference reader. Where a test has
 * several steps it clears the log between them, so that each check sees only its own lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/JsonFields.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/Registry.h"
#include "support/Fixture.h"

using namespace eng;

namespace {

// Records what the loader hands to a component and when. LoadFields passes each member's present
// value as the default, so a key that is absent leaves that member as it was; tags is the
// exception and is replaced outright.
struct PrefabProbe : ComponentT<PrefabProbe> {
  std::string text;
  int64_t count = 0;
  float speed = 0.f;
  bool flag = false;
  Vec3 offset{0.f};
  std::vector<std::string> tags;
  size_t childrenSeenAtLoad = 0;
  bool awoken = false;

  void LoadFields(const Fields& f) override {
    text = f.GetString("text", text);
    count = f.GetInt("count", count);
    speed = f.GetFloat("speed", speed);
    flag = f.GetBool("flag", flag);
    offset = f.GetVec3("offset", offset);
    tags = f.GetStrings("tags");
    // Captures the child count at the moment of the call, the only trace of whether the children
    // were attached before the fields were read.
    childrenSeenAtLoad = node()->childCount();
  }
  // Shows whether the hook ran, which tells a live clone from a template.
  void Awake() override { awoken = true; }
};

// Everything a component can read from its fields, as text: every getter on every key, nested
// objects included.
std::string DumpFields(const Fields& f) {
  std::ostringstream o;
  // Seventeen significant digits are enough to tell any two different doubles apart, so a rounding
  // difference between two readers shows in the dump.
  o.precision(17);
  auto vec = [&](const Vec4& v) { o << "(" << v.x << "," << v.y << "," << v.z << "," << v.w << ")"; };
  // Keys are dumped in the order given, so two dumps match only if the key order matches as well.
  std::vector<std::string> keys = f.Keys();
  // A key the inputs do not use, so the answers for a missing field are compared too.
  keys.push_back("absent");
  for (const std::string& k : keys) {
    // GetBool is asked twice with opposite defaults: "11" means true, "00" false, and "10" that
    // the default came back because the value is no boolean. The odd defaults of the other getters
    // serve the same end.
    o << k << ": has=" << f.Has(k) << " bool=" << f.GetBool(k, true) << f.GetBool(k, false)
      << " int=" << f.GetInt(k, -7) << " double=" << f.GetDouble(k, -7.5) << " float=" << f.GetFloat(k, -1.f)
      << " string=" << f.GetString(k, "def") << " vec=";
    vec(f.GetVec(k, Vec4(9.f)));
    o << " numbers=";
    for (double d : f.GetNumbers(k)) o << d << ";";
    o << " strings=";
    for (auto& t : f.GetStrings(k)) o << t << ";";
    // Recurses into nested objects, so a difference at any depth changes the outer text.
    if (auto sub = f.GetObject(k)) o << " object={" << DumpFields(*sub) << "}";
    for (auto& sub : f.GetObjects(k)) o << " objects={" << DumpFields(*sub) << "}";
    o << "\n";
  }
  return o.str();
}

// Turns the fields into text during the call, so the test can compare them later without holding
// on to the Fields reference.
struct FieldsEcho : ComponentT<FieldsEcho> {
  std::string dump;
  void LoadFields(const Fields& f) override { dump = DumpFields(f); }
};

// Finds the nth probe, counting from zero and counting probes only: the cast is tested before
// seen++ runs, so other components do not shift the index. Null input or too few probes gives
// null, which lets a test pass in the result of Find unchecked.
PrefabProbe* Probe(const Node* n, size_t nth = 0) {
  if (!n) return nullptr;
  size_t seen = 0;
  for (auto& c : n->components())
    if (auto* p = dynamic_cast<PrefabProbe*>(c.get()); p && seen++ == nth) return p;
  return nullptr;
}

// Compares the length of the difference, so small rounding errors in positions, scales and angles
// do not fail a test.
bool Near(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-4f; }

class AssetPrefabTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Prefab text refers to components by type name, so both types must be registered before a
    // test loads anything.
    eng::ComponentRegistry::Add<PrefabProbe>();
    eng::ComponentRegistry::Add<FieldsEcho>();
    oldRoot = Resources::Root();
    Resources::SetRoot(std::string(FG_ASSET_DIR) + "/../tests/data");
    // Starts each test without templates from an earlier one; the checks on logged errors need the
    // files to be really read again.
    Prefabs::ClearCache();
  }
  void TearDown() override {
    Prefabs::ClearCache();
    Resources::SetRoot(oldRoot);
    WorldTest::TearDown();
  }
  std::string oldRoot;
};

// Checks a single prefab without nesting. The template must be complete but inert: it belongs to
// no scene, its hooks have not run, and only instantiating it produces a live object.
TEST_F(AssetPrefabTest, TemplateCarriesTransformsFieldsAndStaysDetached) {
  Node* floor = Prefabs::Load("Mold/Test/Floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(Prefabs::Load("Mold/Test/Floor"), floor) << "a template is loaded once and cached";

  EXPECT_EQ(floor->name(), "Floor");
  EXPECT_TRUE(Near(floor->localPosition(), {0, 1, 0}));
  EXPECT_EQ(floor->layer(), 3);
  EXPECT_EQ(floor->scene(), nullptr);
  PrefabProbe* p = Probe(floor);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->text, "floor");
  EXPECT_EQ(p->count, 1);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_TRUE(Near(p->offset, {1, 2, 3}));
  EXPECT_EQ(p->tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p->childrenSeenAtLoad, 2u) << "fields are read once the whole tree exists";
  EXPECT_FALSE(p->awoken) << "no hooks run on a template";

  Node* door = floor->Find("Door");
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(door->activeSelf());
  EXPECT_TRUE(Near(door->localScale(), {2, 2, 2}));
  // Index 1 is the second probe on the same node, so components of one type keep their order and
  // their own fields.
  ASSERT_NE(Probe(door, 1), nullptr);
  EXPECT_EQ(Probe(door, 1)->text, "second");
  EXPECT_FALSE(Probe(door, 1)->enabled());
  EXPECT_TRUE(Near(floor->Find("Label")->localEulerAngles(), {0, 90, 0}));

  // A clone in the scene is a live object; the template is untouched.
  Node* clone = scene->Instantiate(*floor);
  EXPECT_TRUE(Probe(clone)->awoken);
  EXPECT_FALSE(Probe(floor)->awoken);
  EXPECT_TRUE(log->Lines().empty());
}

// The building nests the same floor prefab three times with different overrides, so each instance
// can be compared with its siblings and with the template.
TEST_F(AssetPrefabTest, NestedInstancesTakeTheirOverrides) {
  Node* building = Prefabs::Load("Mold/Test/Building");
  ASSERT_NE(building, nullptr);
  // Must hold before the children are fetched by index.
  ASSERT_EQ(building->childCount(), 3u);
  Node* f0 = building->GetChild(0);
  Node* f1 = building->GetChild(1);
  Node* f2 = building->GetChild(2);
  EXPECT_EQ(f0->name(), "Floor0");
  EXPECT_EQ(f2->name(), "Floor") << "an instance keeps the nested prefab's name unless renamed";
  EXPECT_TRUE(Near(f0->localPosition(), {0, 1, 0})) << "the nested prefab's own transform stays";
  EXPECT_TRUE(Near(f1->localPosition(), {0, 3, 0}));
  EXPECT_TRUE(Near(f1->localEulerAngles(), {0, 90, 0}));

  // Per-path overrides: node properties, a second component of a type, a merged field.
  EXPECT_FALSE(f0->Find("Door")->activeSelf());
  EXPECT_TRUE(f1->Find("Door")->activeSelf());
  EXPECT_EQ(Probe(f1->Find("Door"), 0)->text, "door");
  // Only the text of the second component is overridden, so its disabled state must still come
  // from the nested prefab.
  EXPECT_EQ(Probe(f1->Find("Door"), 1)->text, "override");
  EXPECT_FALSE(Probe(f1->Find("Door"), 1)->enabled()) << "fields not overridden keep their values";
  // The override renames Label to Sign, so the new name is found, the old one is not, and the
  // fields that were not overridden stay.
  ASSERT_NE(f1->Find("Sign"), nullptr);
  EXPECT_EQ(f1->Find("Label"), nullptr);
  EXPECT_EQ(Probe(f1->Find("Sign"))->count, 7);
  EXPECT_EQ(Probe(f1->Find("Sign"))->text, "label");
  // Two children come from the prefab, so the instance's own child has index 2.
  ASSERT_EQ(f1->childCount(), 3u);
  EXPECT_EQ(f1->GetChild(2)->name(), "Extra") << "children of an instance come after the prefab's";

  // The overrides went into this building only.
  Node* floor = Prefabs::Load("Mold/Test/Floor");
  EXPECT_FALSE(floor->Find("Door")->activeSelf());
  EXPECT_EQ(Probe(floor->Find("Door"), 1)->text, "second");
  EXPECT_TRUE(log->Lines().empty());
}

// Each step loads one faulty file and checks both halves of the rule: the log names the fault, and
// the rest of the tree is still there. Only broken JSON yields no tree at all.
TEST_F(AssetPrefabTest, ContentErrorsAreLoggedAndSkipOnlyTheFaultyPiece) {
  ExpectErrors({"Prefab Mold/Test/Unknown: unknown component", "Prefab Mold/Test/MissingNested: nested prefab",
                "Prefab Mold/Test/BadOverride: override on node", "Prefab Mold/Test/Broken: invalid JSON: [json."});
  // Unknown component type: named with the prefab's path; the rest of the prefab loads.
  Node* unknown = Prefabs::Load("Mold/Test/Unknown");
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(log->ContainsAt(LogLevel::Error,
                              "Prefab Mold/Test/Unknown: unknown component type 'NoSuchComponent' on node 'Unknown' "
                              "(skipped)"));
  // The unknown type leaves no empty slot behind: the probe is the one component in the list.
  ASSERT_EQ(unknown->components().size(), 1u);
  EXPECT_EQ(Probe(unknown)->text, "kept");
  EXPECT_NE(unknown->Find("Child"), nullptr);

  // A missing nested prefab drops that node only.
  log->Clear();
  Node* missing = Prefabs::Load("Mold/Test/MissingNested");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(log->ContainsPart("nested prefab 'Mold/Test/Nope' not found (node 'MissingNested/Gone' skipped)"));
  ASSERT_EQ(missing->childCount(), 1u);
  EXPECT_EQ(missing->GetChild(0)->name(), "Stays");

  // Overrides that miss their target are reported; the instance loads as it is.
  log->Clear();
  Node* bad = Prefabs::Load("Mold/Test/BadOverride");
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(log->ContainsPart("path 'Nowhere' not found in nested prefab 'Mold/Test/Floor'"));
  EXPECT_TRUE(log->ContainsPart("no component 'Missing' at 'Door'"));
  // A failed override must not cost the instance its nodes.
  EXPECT_NE(bad->Find("Floor/Door"), nullptr);

  // Broken JSON: no template, and a line that says where.
  log->Clear();
  EXPECT_EQ(Prefabs::Load("Mold/Test/Broken"), nullptr);
  EXPECT_TRUE(log->ContainsPart("Prefab Mold/Test/Broken: invalid JSON"));

  // A missing file is the caller's to report.
  log->Clear();
  // Null with an empty log means the file is absent, while null with a logged line means that its
  // content is broken. Callers can tell the two apart only if this case stays silent.
  EXPECT_EQ(Prefabs::Load("Mold/Test/DoesNotExist"), nullptr);
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(AssetPrefabTest, CyclesFailWithTheChainNamed) {
  ExpectErrors({"Prefab cycle: Mold/Test/CycleA -> Mold/Test/", "Prefab cycle: Mold/Test/CycleB -> Mold/Test/",
                "Prefab Mold/Test/UsesCycle: nested prefab", "Prefab inline: nested prefab"});
  // The chain in the message begins and ends with the same path, so it shows the whole loop: A
  // nests B, which nests A again.
  EXPECT_EQ(Prefabs::Load("Mold/Test/CycleA"), nullptr);
  EXPECT_TRUE(
      log->ContainsAt(LogLevel::Error, "Prefab cycle: Mold/Test/CycleA -> Mold/Test/CycleB -> Mold/Test/CycleA"));
  // Entering the loop at its other member must fail too.
  EXPECT_EQ(Prefabs::Load("Mold/Test/CycleB"), nullptr);

  // A prefab outside the cycle that nests it loads without that child.
  log->Clear();
  Node* uses = Prefabs::Load("Mold/Test/UsesCycle");
  ASSERT_NE(uses, nullptr);
  // The child that leads into the cycle is dropped and its sibling stays, just as with a missing
  // nested prefab.
  ASSERT_EQ(uses->childCount(), 1u);
  EXPECT_EQ(uses->GetChild(0)->name(), "Fine");
  EXPECT_TRUE(log->ContainsPart("nested prefab 'Mold/Test/CycleA' part of a prefab cycle"));

  // Text built outside any file meets the same guard.
  log->Clear();
  // The outer text is not part of the cycle, so Build still returns a root, only without the
  // child.
  EXPECT_EQ(Prefabs::Build(R"({"children": [{"prefab": "Mold/Test/CycleB"}]})", "inline")->childCount(), 0u);
  EXPECT_TRUE(log->ContainsPart("Prefab cycle"));
}

// Reads one set of fields in two ways, on its own through ParseJsonFields and inside a prefab
// through Build, and compares the dumps. The second half repeats this for a nested instance with
// an override merged in.
TEST_F(AssetPrefabTest, ComponentFieldsReadAsTheirJsonReads) {
  // Numbers of every kind and edge, texts that look like other types, vectors written each way,
  // mixed lists, nested objects and a key given twice.
  const std::string fields = R"({"type": "FieldsEcho", "enabled": true,
    "i": 7, "neg": -12, "big": 18446744073709551615, "edge": 9223372036854775808, "f": 7.9, "nf": -2.5,
    "huge": 1e300, "tiny": 1e-300, "zero": -0.0, "exp": 2E3, "s": "x", "empty": "", "T": "TRUE", "F": "false",
    "num": "12", "han": "\u4e2d\u6587 \ud83d\ude00 \"q\" \\ \/ \t", "yes": true, "no": false, "nil": null,
    "v2": [1, 2], "v4": [1, 2, 3, 4], "v5": [1, 2, 3, 4, 5], "vbad": [1, "a"], "vempty": [],
    "vo": {"x": 1, "z": 3}, "vw": {"w": 2}, "vos": {"x": "a"}, "mixed": [1, "two", 3.5, true, null, [1], {"k": 1}],
    "objs": [{"k": 1, "in": {"deep": [2, 3]}}, 5, {"k": "2"}], "obj": {"a": {"b": {"c": "d"}}, "n": [1, 2]},
    "dup": 1, "later": 2, "dup": "second"})";
  auto direct = ParseJsonFields(fields);
  ASSERT_NE(direct, nullptr);
  // The very same text is placed in the components array, so any difference in the dumps comes
  // from the prefab reader.
  auto tree = Prefabs::Build(R"({"name": "Echo", "components": [)" + fields + "]}", "inline");
  ASSERT_NE(tree, nullptr);
  auto* echo = tree->GetComponent<FieldsEcho>();
  ASSERT_NE(echo, nullptr);
  EXPECT_EQ(echo->dump, DumpFields(*direct));
  // The first "dup" is the number 1 and would read int=1. Here int gives its default -7, bool
  // gives "10" and the string is "second", so nothing of the first value remains.
  EXPECT_NE(echo->dump.find("dup: has=1 bool=10 int=-7 double=-7.5 float=-1 string=second"), std::string::npos)
      << "a key given twice keeps the last value";

  // The same after an override merges into the fields of a nested instance.
  const std::string patch = R"({"i": 8, "s": null, "obj": {"a": {"b": {"e": 1}}, "n": null}, "extra": [3, 4]})";
  const std::string root = TempDir();
  std::filesystem::create_directories(root + "/Mold");
  // These temporary streams are closed at the end of their statements, so both files are complete
  // before Load opens them.
  std::ofstream(root + "/Mold/Echo.json") << R"({"components": [)" << fields << "]}";
  // The empty path in the overrides addresses the root of the instance. The second child nests the
  // same prefab without a patch, as a control.
  std::ofstream(root + "/Mold/Echoes.json")
      << R"({"children": [{"prefab": "Mold/Echo", "overrides": {"": {"components": {"FieldsEcho": )" << patch
      << "}}}}, {\"prefab\": \"Mold/Echo\"}]}";
  Resources::SetRoot(root);
  Node* echoes = Prefabs::Load("Mold/Echoes");
  ASSERT_NE(echoes, nullptr);
  ASSERT_EQ(echoes->childCount(), 2u);
  // The ordered variant keeps keys in the order of the text, which matters because the dump lists
  // them in order. The library's own merge_patch supplies the expected result.
  nlohmann::ordered_json merged = nlohmann::ordered_json::parse(fields);
  merged.merge_patch(nlohmann::ordered_json::parse(patch));
  EXPECT_EQ(echoes->GetChild(0)->GetComponent<FieldsEcho>()->dump, DumpFields(*ParseJsonFields(merged.dump())));
  EXPECT_EQ(echoes->GetChild(1)->GetComponent<FieldsEcho>()->dump, DumpFields(*direct)) << "the patch stays in its instance";
  EXPECT_TRUE(log->Lines().empty());
}

// Feeds number, string, escape, encoding and nesting edge cases to both readers. For each text
// they must agree: either the same dump or the same failure.
TEST_F(AssetPrefabTest, PrefabTextIsReadExactlyAsTheJsonLibraryReadsIt) {
  ExpectErrors({"Prefab inline: invalid JSON"});
  // Values placed in a component's fields: each text either reads to the same fields through both
  // readers or fails with the library's own message.
  std::vector<std::string> values = {
      "0", "-0", "01", "1.", ".5", "1e", "1e+", "+1", "-", "--1", "1.5e-3", "2E+8", "1e400", "-1e400", "1e-400",
      "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
      "18446744073709551616", "123456789012345678901234567890", "0.1000000000000000055511151231257827",
      "true", "tru", "false", "nul", "null", "[1,]", "[,1]", "[1 2]", "{\"a\":1,}", "{\"a\" 1}", "{1: 2}",
      "\"tab\there\"", "\"bad \\x escape\"", "\"\\u00e9\\u4E2D\"", "\"\\ud83d\\ude00\"", "\"\\ud800\"", "\"\\udc00x\"",
      "\"\\ud800\\u0041\"", "\"\\u12\"", "\"\\u0000 nul\"", "\"\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80\"", "\"\xc0\x80\"",
      "\"\xed\xa0\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xe4\xb8\"", "\"\x7f\"", "[1, [2, [3]]]", "{}", "[]",
      std::string(300, '[') + std::string(300, ']')};
  for (const std::string& v : values) {
    SCOPED_TRACE(v);
    // The value is pasted in unquoted, so a malformed one breaks the surrounding object as well.
    const std::string fields = R"({"type": "FieldsEcho", "v": )" + v + "}";
    std::string error;
    auto direct = ParseJsonFields(fields, &error);
    log->Clear();
    auto tree = Prefabs::Build(R"({"name": "Echo", "components": [)" + fields + "]}", "inline");
    // The reference reader decides what is expected: if it rejects the text, Build must return
    // null and log a line that can be compared with its message.
    if (!direct) {
      EXPECT_EQ(tree, nullptr);
      ASSERT_FALSE(log->Lines().empty());
      // The same complaint, though the prefab's text around the value moves the column it names.
      auto noDigits = [](std::string t) {
        // Removes the digits from both messages, so "column 31" and "column 74" compare equal.
        // Digits inside quoted input vanish as well, on both sides alike.
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }), t.end());
        return t;
      };
      EXPECT_EQ(noDigits(log->Lines()[0].text), noDigits("Prefab inline: invalid JSON: " + error));
      continue;
    }
    // The reference reader accepted the text, so from here a null tree is a failure.
    ASSERT_NE(tree, nullptr);
    auto* echo = tree->GetComponent<FieldsEcho>();
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->dump, DumpFields(*direct));
  }
  // A byte order mark before the text is passed over by both.
  auto withMark = Prefabs::Build("\xEF\xBB\xBF{\"name\": \"Marked\"}", "inline");
  ASSERT_NE(withMark, nullptr);
  EXPECT_EQ(withMark->name(), "Marked");
}

// A table of prefab texts with pieces of the wrong type. Each case lists the exact log output and
// checks the tree that remains, since a bad piece must be left out without harming its neighbours.
TEST_F(AssetPrefabTest, PiecesOfTheWrongTypeAreNamedAndLeftOut) {
  ExpectErrors({"Prefab inline: "});
  // One text with its expected log and a check of the tree. The check receives the root node only
  // after the log has been compared.
  struct Case {
    const char* text;
    std::vector<std::string> lines;  // every line logged, in order ("E " error, "W " warning)
    std::function<void(const Node&)> check;
  };
  const Case cases[] = {
      {R"({"name": 5, "active": "yes", "layer": 1.5, "position": "up", "rotation": [1, 2, 3, 4], "scale": 2,
           "components": [{"type": "PrefabProbe", "enabled": "no", "text": "t"}, {"text": "no type"}, 7],
           "children": [3, {"name": "Kid", "bogus": 1, "children": [{"prefab": ""}]}]})",
       {
        "E Prefab inline: 'name' of node '(root)' must be a string (ignored)",
        "E Prefab inline: 'active' of node '(root)' must be true or false (ignored)",
        "E Prefab inline: 'layer' of node '(root)' must be an integer (ignored)",
        "E Prefab inline: 'position' of node '(root)' must be [x, y, z] (ignored)",
        "E Prefab inline: 'rotation' of node '(root)' must be [x, y, z] (ignored)",
        "E Prefab inline: 'enabled' of component 'PrefabProbe' on node 'inline' must be true or false (ignored)",
        "E Prefab inline: a component of node 'inline' has no \"type\" name (skipped)",
        "E Prefab inline: a component of node 'inline' has no \"type\" name (skipped)",
        "E Prefab inline: a node below 'inline/GameObject' is not an object (skipped)",
        "W Prefab inline: unknown key 'bogus' on node 'inline/Kid'",
        "E Prefab inline: 'prefab' of node 'inline/Kid/' must be a resource path (node skipped)"},
       [](const Node& n) {
         // The name in the text is a number, so the root falls back to the label passed to Build.
         // That is why later messages say 'inline' where the first ones say '(root)'.
         EXPECT_EQ(n.name(), "inline");
         EXPECT_TRUE(n.activeSelf());
         EXPECT_EQ(n.layer(), 0);
         // A single number is accepted as a scale and used for the three axes, which is why no
         // line is logged for it.
         EXPECT_TRUE(Near(n.localScale(), {2, 2, 2}));
         // Of three entries only the probe survives; its faulty "enabled" costs it that one
         // setting, not the component.
         ASSERT_EQ(n.components().size(), 1u);
         EXPECT_TRUE(Probe(&n)->enabled());
         EXPECT_EQ(Probe(&n)->text, "t");
         // The number 3 in the list is skipped, so Kid is the only child and has index 0.
         ASSERT_EQ(n.childCount(), 1u);
         EXPECT_EQ(n.GetChild(0)->childCount(), 0u);
       }},
      {R"({"components": {"type": "PrefabProbe"}, "children": {"a": 1}})", {
        "E Prefab inline: 'components' of node 'inline' must be an array (ignored)",
        "E Prefab inline: 'children' of node 'inline' must be an array (ignored)"},
       [](const Node& n) {
         // An object where an array belongs is ignored whole; the single component in it is not
         // picked up.
         EXPECT_TRUE(n.components().empty());
         EXPECT_EQ(n.childCount(), 0u);
       }},
      {R"({"children": [{"prefab": "Mold/Test/Floor", "name": "F", "layer": "x", "position": [0, 9, 0],
           "components": [{"type": "PrefabProbe", "text": "added", "enabled": 0}], "children": {"x": 1},
           "overrides": {"": 5, "Door": {"active": 3, "colour": 1, "name": "Gate", "scale": 4},
                         "Gate": {"components": {"PrefabProbe#1": {"type": "Nope", "text": "patched"},
                                                 "PrefabProbe#x": {}, "PrefabProbe": 3}},
                         "#9": {}, "#1": {"components": []}}}]})",
       {
        "E Prefab inline: override on node 'inline/F': the entry for '(root)' must be an object (ignored)",
        "W Prefab inline: override on node 'inline/F': unknown key 'colour' for 'Door'",
        "E Prefab inline: 'active' of node 'inline/F/Door' must be true or false (ignored)",
        "E Prefab inline: override on node 'inline/F': no component 'PrefabProbe#x' at 'Gate' in nested prefab 'Mold/Test/Floor' (ignored)",
        "E Prefab inline: override on node 'inline/F': fields of 'PrefabProbe' at 'Gate' must be an object (ignored)",
        "E Prefab inline: override on node 'inline/F': path '#9' not found in nested prefab 'Mold/Test/Floor' (ignored)",
        "E Prefab inline: override on node 'inline/F': 'components' for '#1' must map component types to fields (ignored)",
        "E Prefab inline: 'layer' of node 'inline/F' must be an integer (ignored)",
        "E Prefab inline: 'enabled' of component 'PrefabProbe' on node 'inline/F' must be true or false (ignored)",
        "E Prefab inline: 'children' of node 'inline/F' must be an array (ignored)"},
       [](const Node& n) {
         // In the expected log the override lines come before those for the instance's own layer,
         // components and children, though the text gives the overrides last. Overrides are
         // therefore handled first, and the order is part of what is checked.
         ASSERT_EQ(n.childCount(), 1u);
         const Node* f = n.GetChild(0);
         EXPECT_EQ(f->name(), "F");
         EXPECT_EQ(f->layer(), 3) << "the nested prefab's layer stays";
         EXPECT_TRUE(Near(f->localPosition(), {0, 9, 0}));
         // Index 0 is the probe of the nested floor, so the component added by the instance comes
         // second.
         ASSERT_NE(Probe(f, 1), nullptr);
         EXPECT_EQ(Probe(f, 1)->text, "added");
         EXPECT_TRUE(Probe(f, 1)->enabled());
         // The entry for "Door" renames the node and the next entry already uses the path "Gate",
         // so entries are applied in the order of the text and later paths see earlier renames.
         const Node* gate = f->Find("Gate");
         ASSERT_NE(gate, nullptr);
         // The override's "active": 3 is refused, so the door keeps the inactive state of its
         // prefab.
         EXPECT_FALSE(gate->activeSelf());
         EXPECT_TRUE(Near(gate->localScale(), {4, 4, 4}));
         // "PrefabProbe#1" selects the second probe, counting from zero. The "type" inside the
         // patch does not turn the component into another type.
         EXPECT_EQ(Probe(gate, 1)->text, "patched");
         EXPECT_FALSE(Probe(gate, 1)->enabled());
       }},
  };
  for (const Case& c : cases) {
    log->Clear();
    auto tree = Prefabs::Build(c.text, "inline");
    ASSERT_NE(tree, nullptr) << c.text;
    std::vector<std::string> lines;
    for (auto& l : log->Lines())
      lines.push_back((l.level == LogLevel::Error ? "E " : l.level == LogLevel::Warning ? "W " : "I ") + l.text);
    // Compares the complete list, so an extra, missing or reordered line fails too.
    EXPECT_EQ(lines, c.lines) << c.text;
    c.check(*tree);
  }
}

// Needs no world or resource root, so it is a plain test without the fixture. It pins down how
// each getter treats a value of another type.
TEST(AssetJsonFields, TypedReadsFallBackToTheDefault) {
  std::string error;
  auto f = ParseJsonFields(R"({"i": 7.9, "neg": -2.5, "s": "x", "b": "TRUE", "v": {"x": 1, "z": 3},
                              "list": [1, "two", 3], "objs": [{"k": 1}, 5, {"k": 2}], "huge": 1e300})",
                           &error);
  ASSERT_NE(f, nullptr) << error;
  // Fractions are cut off towards zero: 7.9 gives 7 and -2.5 gives -2, not -3.
  EXPECT_EQ(f->GetInt("i", 0), 7);
  EXPECT_EQ(f->GetInt("neg", 0), -2);
  // 1e300 does not fit in 64 bits, so the default is returned instead of a clamped or wrapped
  // number.
  EXPECT_EQ(f->GetInt("huge", -1), -1);
  EXPECT_EQ(f->GetInt("s", 42), 42);
  // Numbers are not turned into text, whereas the next line shows that the text "TRUE" does read
  // as a boolean, whatever its case.
  EXPECT_EQ(f->GetString("i", "def"), "def");
  EXPECT_TRUE(f->GetBool("b", false));
  // Once the value is an object, a missing component becomes 0 and not the default: y is absent
  // and reads 0, not 9. The next line shows the default returned whole for a text.
  EXPECT_EQ(f->GetVec3("v", Vec3(9.f)), Vec3(1, 0, 3));
  EXPECT_EQ(f->GetVec3("s", Vec3(9.f)), Vec3(9.f));
  // Entries of another type are left out rather than replaced, so the result can be shorter than
  // the list.
  EXPECT_EQ(f->GetNumbers("list"), (std::vector<double>{1, 3}));
  auto objs = f->GetObjects("objs");
  ASSERT_EQ(objs.size(), 2u);
  // The 5 between the objects is skipped, so index 1 is the object with k = 2, which stands third
  // in the text.
  EXPECT_EQ(objs[1]->GetInt("k", 0), 2);
  // Keys come in the order of the text, not sorted; sorting would put "b" first.
  EXPECT_EQ(f->Keys().front(), "i");
  EXPECT_EQ(f->Keys().back(), "huge");

  // Valid JSON is not enough: the outermost value must be an object.
  EXPECT_EQ(ParseJsonFields("[1, 2]", &error), nullptr);
  EXPECT_EQ(ParseJsonFields("{\"a\": ", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
