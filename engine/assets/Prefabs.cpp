#include "engine/assets/Prefabs.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/PrefabDoc.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

using detail::Doc;
using detail::Json;
using Id = Doc::Id;
constexpr Id kNone = Doc::kNone;

// Keys a node object may carry; anything else is most likely a typo worth a warning.
constexpr std::string_view kNodeKeys[] = {"name",       "active",   "position", "rotation",  "scale",  "layer",
                                          "components", "children", "prefab",   "overrides", "comment"};
constexpr std::string_view kOverrideKeys[] = {"name", "active", "position", "rotation", "scale", "layer", "components"};

template <size_t N>
bool OneOf(const std::string_view (&keys)[N], std::string_view key) {
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// An expanded prefab in its compact form: the nodes of the tree in depth-first order, each with
// its own properties and components; a component's fields are an object of a shared document
// (usually the parsed file itself, so a nested prefab copied into another shares its fields).
struct PrefabComp {
  std::string type;
  std::shared_ptr<const Doc> doc;
  Id fields = 0;
};

struct PrefabNode {
  std::string name;
  std::optional<bool> active;
  std::optional<Vec3> position, rotation, scale;
  std::optional<int> layer;
  std::vector<PrefabComp> comps;
  uint32_t size = 1;  // the nodes of its subtree, itself included: its children follow it
};

using PrefabNodes = std::vector<PrefabNode>;

// A node's own properties as a node object or an override gives them, each of the right type.
struct NodeProps {
  std::optional<std::string> name;
  std::optional<bool> active;
  std::optional<Vec3> position, rotation, scale;
  std::optional<int> layer;

  void ApplyTo(PrefabNode& n) const {
    if (name) n.name = *name;
    if (active) n.active = active;
    if (position) n.position = position;
    if (rotation) n.rotation = rotation;
    if (scale) n.scale = scale;
    if (layer) n.layer = layer;
  }
};

struct Library {
  // Both keyed by resource root + path, so that a changed root never serves a stale template.
  std::map<std::string, std::unique_ptr<Node>, std::less<>> templates;
  // Fully expanded prefabs, reused by every prefab that nests them.
  std::map<std::string, std::shared_ptr<const PrefabNodes>, std::less<>> expanded;
};

// Never destroyed: the templates live as long as the process, and tearing thousands of nodes
// down at exit would only delay it (ClearCache still frees them for tests and tools).
Library& Lib() {
  static Library* lib = new Library;
  return *lib;
}

std::string CacheKey(std::string_view path) { return Resources::Root() + '\x1f' + std::string(path); }

std::string LastSegment(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// The children of nodes[at], in order.
template <typename F>
void ForChildren(const PrefabNodes& nodes, size_t at, F&& f) {
  for (size_t c = at + 1; c < at + nodes[at].size; c += nodes[c].size) f(c);
}

enum class Outcome { Ok, Skip, Fail };
enum class LoadError { None, Missing, Invalid, Cycle };

// Expands prefab files into plain node tables: nested instances are replaced by a copy of the
// nested prefab with the instance's overrides applied.
class Expander {
 public:
  std::shared_ptr<const PrefabNodes> ExpandFile(const std::string& path, LoadError& error) {
    std::string key = CacheKey(path);
    if (auto it = Lib().expanded.find(key); it != Lib().expanded.end()) return it->second;

    if (auto pos = std::find(stack_.begin(), stack_.end(), path); pos != stack_.end()) {
      std::string chain;
      for (auto it = pos; it != stack_.end(); ++it) {
        chain += *it + " -> ";
        cyclic_.insert(*it);
      }
      chain += path;
      Log::Error("Prefab cycle: " + chain);
      error = LoadError::Cycle;
      return nullptr;
    }

    auto file = Resources::FindFile(path, ".json");
    if (!file) {
      error = LoadError::Missing;
      return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!in.good() && !in.eof()) {
      Log::Error("Prefab " + path + ": cannot read " + *file);
      error = LoadError::Invalid;
      return nullptr;
    }
    auto doc = Parse(std::move(ss).str(), path);
    if (!doc) {
      error = LoadError::Invalid;
      return nullptr;
    }
    auto nodes = std::make_shared<PrefabNodes>();
    stack_.push_back(path);
    Outcome out = ExpandNode(doc, doc->root(), path, "", true, error, *nodes);
    stack_.pop_back();
    if (out != Outcome::Ok) {
      if (error == LoadError::None) error = LoadError::Invalid;
      return nullptr;
    }
    Lib().expanded[key] = nodes;
    return nodes;
  }

  // Parses a prefab text; nullptr (logged) when it is not JSON or its top level is no object.
  static std::shared_ptr<const Doc> Parse(const std::string& text, const std::string& path) {
    std::string error;
    auto doc = Doc::Parse(text, &error);
    if (!doc) {
      Log::Error("Prefab " + path + ": invalid JSON: " + error);
      return nullptr;
    }
    if (doc->kind(doc->root()) != Doc::Kind::Object) {
      Log::Error("Prefab " + path + ": the top level must be a node object");
      return nullptr;
    }
    return doc;
  }

  // Expands the node description `node` of a file's document onto the end of `out`; nodePath
  // names it in log lines. A skipped node leaves `out` as it was.
  Outcome ExpandNode(const std::shared_ptr<const Doc>& doc, Id node, const std::string& file,
                     const std::string& nodePath, bool isFileRoot, LoadError& error, PrefabNodes& out) {
    const Doc& d = *doc;
    if (d.kind(node) != Doc::Kind::Object) {
      Log::Error("Prefab " + file + ": a node below '" + nodePath + "' is not an object (skipped)");
      return isFileRoot ? Outcome::Fail : Outcome::Skip;
    }
    for (size_t i = 0; i < d.Size(node); ++i)
      if (!OneOf(kNodeKeys, d.KeyAt(node, i)))
        Log::Warning("Prefab " + file + ": unknown key '" + std::string(d.KeyAt(node, i)) + "' on node '" +
                     Describe(nodePath) + "'");

    // An instance is named after the nested prefab's root unless it is renamed.
    if (d.Find(node, "prefab") != kNone) return ExpandInstance(doc, node, file, nodePath, error, out);

    NodeProps props = CheckNodeProps(d, node, file, nodePath);
    const size_t at = out.size();
    out.emplace_back();
    props.ApplyTo(out[at]);
    if (!props.name) out[at].name = isFileRoot ? LastSegment(file) : "GameObject";
    std::string here = isFileRoot ? out[at].name : nodePath;
    out[at].comps = CheckComponents(doc, node, file, here);
    Outcome res = ExpandChildren(doc, d.Find(node, "children"), file, here, error, out);
    if (res == Outcome::Fail) return res;
    out[at].size = static_cast<uint32_t>(out.size() - at);
    return Outcome::Ok;
  }

 private:
  static std::string Describe(const std::string& nodePath) { return nodePath.empty() ? "(root)" : nodePath; }

  Outcome ExpandInstance(const std::shared_ptr<const Doc>& doc, Id node, const std::string& file,
                         const std::string& nodePath, LoadError& error, PrefabNodes& out) {
    const Doc& d = *doc;
    Id ref = d.Find(node, "prefab");
    std::string where = Describe(nodePath);
    if (d.kind(ref) != Doc::Kind::String || d.Str(ref).empty()) {
      Log::Error("Prefab " + file + ": 'prefab' of node '" + where + "' must be a resource path (node skipped)");
      return Outcome::Skip;
    }
    std::string nested(d.Str(ref));
    LoadError nestedError = LoadError::None;
    std::shared_ptr<const PrefabNodes> base = ExpandFile(nested, nestedError);
    if (!base) {
      if (nestedError == LoadError::Cycle && cyclic_.count(file)) {
        error = LoadError::Cycle;
        return Outcome::Fail;
      }
      const char* why = nestedError == LoadError::Missing ? "not found"
                        : nestedError == LoadError::Cycle ? "part of a prefab cycle"
                                                          : "not loadable";
      Log::Error("Prefab " + file + ": nested prefab '" + nested + "' " + why + " (node '" + where + "' skipped)");
      return Outcome::Skip;
    }
    const size_t at = out.size();
    out.insert(out.end(), base->begin(), base->end());
    if (Id ov = d.Find(node, "overrides"); ov != kNone) ApplyOverrides(out, at, doc, ov, file, nested, where);

    CheckNodeProps(d, node, file, nodePath).ApplyTo(out[at]);
    std::string here = nodePath.empty() ? out[at].name : nodePath;

    // Components and children written on the instance come after the nested prefab's own.
    if (d.Find(node, "components") != kNone) {
      std::vector<PrefabComp> extra = CheckComponents(doc, node, file, here);
      out[at].comps.insert(out[at].comps.end(), std::make_move_iterator(extra.begin()),
                           std::make_move_iterator(extra.end()));
    }
    if (Id children = d.Find(node, "children"); children != kNone) {
      Outcome res = ExpandChildren(doc, children, file, here, error, out);
      if (res == Outcome::Fail) return res;
    }
    out[at].size = static_cast<uint32_t>(out.size() - at);
    return Outcome::Ok;
  }

  // Expands the "children" value of a node (kNone: it has none) onto the end of out.
  Outcome ExpandChildren(const std::shared_ptr<const Doc>& doc, Id children, const std::string& file,
                         const std::string& here, LoadError& error, PrefabNodes& out) {
    if (children == kNone) return Outcome::Ok;
    const Doc& d = *doc;
    if (d.kind(children) != Doc::Kind::Array) {
      Log::Error("Prefab " + file + ": 'children' of node '" + Describe(here) + "' must be an array (ignored)");
      return Outcome::Ok;
    }
    for (size_t i = 0; i < d.Size(children); ++i) {
      Id child = d.Item(children, i);
      Id name = d.Find(child, "name");
      Id prefab = d.Find(child, "prefab");
      std::string childName = name != kNone && d.kind(name) == Doc::Kind::String       ? std::string(d.Str(name))
                              : prefab != kNone && d.kind(prefab) == Doc::Kind::String ? LastSegment(d.Str(prefab))
                                                                                       : "GameObject";
      const size_t mark = out.size();
      Outcome res = ExpandNode(doc, child, file, JoinPath(here, childName), false, error, out);
      if (res == Outcome::Fail) return res;
      if (res == Outcome::Skip) out.resize(mark);
    }
    return Outcome::Ok;
  }

  // The properties of the right type (the others logged and left out) of a node or override object.
  static NodeProps CheckNodeProps(const Doc& d, Id node, const std::string& file, const std::string& nodePath) {
    NodeProps p;
    auto bad = [&](const char* key, const char* want) {
      Log::Error("Prefab " + file + ": '" + key + "' of node '" + Describe(nodePath) + "' must be " + want +
                 " (ignored)");
    };
    if (Id v = d.Find(node, "name"); v != kNone) {
      if (d.kind(v) == Doc::Kind::String)
        p.name = std::string(d.Str(v));
      else
        bad("name", "a string");
    }
    if (Id v = d.Find(node, "active"); v != kNone) {
      if (d.kind(v) == Doc::Kind::Bool)
        p.active = d.Bool(v);
      else
        bad("active", "true or false");
    }
    if (Id v = d.Find(node, "layer"); v != kNone) {
      if (d.IsInteger(v))
        p.layer = d.Number<int>(v);
      else
        bad("layer", "an integer");
    }
    std::optional<Vec3>* slots[] = {&p.position, &p.rotation, &p.scale};
    const char* keys[] = {"position", "rotation", "scale"};
    for (int k = 0; k < 3; ++k) {
      Id v = d.Find(node, keys[k]);
      if (v == kNone) continue;
      Vec3 vec;
      if (detail::ReadVec3(d, v, vec))
        *slots[k] = vec;
      else
        bad(keys[k], "[x, y, z]");
    }
    return p;
  }

  // The usable components of a node object, in order (the others logged and left out).
  static std::vector<PrefabComp> CheckComponents(const std::shared_ptr<const Doc>& doc, Id node,
                                                 const std::string& file, const std::string& here) {
    std::vector<PrefabComp> kept;
    const Doc& d = *doc;
    Id list = d.Find(node, "components");
    if (list == kNone) return kept;
    if (d.kind(list) != Doc::Kind::Array) {
      Log::Error("Prefab " + file + ": 'components' of node '" + Describe(here) + "' must be an array (ignored)");
      return kept;
    }
    for (size_t i = 0; i < d.Size(list); ++i) {
      Id c = d.Item(list, i);
      Id type = d.Find(c, "type");
      if (type == kNone || d.kind(type) != Doc::Kind::String) {
        Log::Error("Prefab " + file + ": a component of node '" + Describe(here) + "' has no \"type\" name (skipped)");
        continue;
      }
      std::string typeName(d.Str(type));
      if (!ComponentRegistry::Has(typeName)) {
        Log::Error("Prefab " + file + ": unknown component type '" + typeName + "' on node '" + Describe(here) +
                   "' (skipped)");
        continue;
      }
      PrefabComp comp{typeName, doc, c};
      if (Id en = d.Find(c, "enabled"); en != kNone && d.kind(en) != Doc::Kind::Bool) {
        Log::Error("Prefab " + file + ": 'enabled' of component '" + typeName + "' on node '" + Describe(here) +
                   "' must be true or false (ignored)");
        Json fields = d.ToJson(c);
        fields.erase("enabled");
        comp.doc = Doc::From(fields);
        comp.fields = comp.doc->root();
      }
      kept.push_back(std::move(comp));
    }
    return kept;
  }

  // The node at a child path of the expanded tree at nodes[at] ("" is that node; "#N" the N-th
  // child); SIZE_MAX when there is none.
  static size_t FindExpanded(const PrefabNodes& nodes, size_t at, std::string_view path) {
    size_t cur = at;
    while (!path.empty()) {
      size_t slash = path.find('/');
      std::string_view seg = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
      if (seg.empty()) continue;
      size_t next = SIZE_MAX;
      if (seg.size() > 1 && seg[0] == '#') {
        size_t idx = 0;
        auto res = std::from_chars(seg.data() + 1, seg.data() + seg.size(), idx);
        if (res.ec == std::errc() && res.ptr == seg.data() + seg.size()) {
          size_t n = 0;
          ForChildren(nodes, cur, [&](size_t c) {
            if (n++ == idx) next = c;
          });
        }
      }
      if (next == SIZE_MAX) {
        ForChildren(nodes, cur, [&](size_t c) {
          if (next == SIZE_MAX && nodes[c].name == seg) next = c;
        });
      }
      if (next == SIZE_MAX) return SIZE_MAX;
      cur = next;
    }
    return cur;
  }

  // "Text" is the first component of that type, "Text#1" the second.
  static PrefabComp* FindComponent(PrefabNode& node, std::string_view key) {
    std::string_view type = key;
    size_t nth = 0;
    if (size_t hash = key.find('#'); hash != std::string_view::npos) {
      type = key.substr(0, hash);
      std::string_view num = key.substr(hash + 1);
      auto res = std::from_chars(num.data(), num.data() + num.size(), nth);
      if (res.ec != std::errc() || res.ptr != num.data() + num.size() || num.empty()) return nullptr;
    }
    for (auto& c : node.comps)
      if (c.type == type && nth-- == 0) return &c;
    return nullptr;
  }

  void ApplyOverrides(PrefabNodes& inst, size_t at, const std::shared_ptr<const Doc>& doc, Id overrides,
                      const std::string& file, const std::string& nested, const std::string& where) {
    const Doc& d = *doc;
    std::string head = "Prefab " + file + ": override on node '" + where + "'";
    if (d.kind(overrides) != Doc::Kind::Object) {
      Log::Error(head + ": 'overrides' must be an object of child paths (ignored)");
      return;
    }
    for (size_t i = 0; i < d.Size(overrides); ++i) {
      std::string path(d.KeyAt(overrides, i));
      std::string at_ = path.empty() ? "(root)" : path;
      Id ov = d.ValueAt(overrides, i);
      if (d.kind(ov) != Doc::Kind::Object) {
        Log::Error(head + ": the entry for '" + at_ + "' must be an object (ignored)");
        continue;
      }
      size_t target = FindExpanded(inst, at, path);
      if (target == SIZE_MAX) {
        Log::Error(head + ": path '" + at_ + "' not found in nested prefab '" + nested + "' (ignored)");
        continue;
      }
      for (size_t k = 0; k < d.Size(ov); ++k)
        if (!OneOf(kOverrideKeys, d.KeyAt(ov, k)))
          Log::Warning(head + ": unknown key '" + std::string(d.KeyAt(ov, k)) + "' for '" + at_ + "'");
      CheckNodeProps(d, ov, file, where + "/" + path).ApplyTo(inst[target]);

      Id comps = d.Find(ov, "components");
      if (comps == kNone) continue;
      if (d.kind(comps) != Doc::Kind::Object) {
        Log::Error(head + ": 'components' for '" + at_ + "' must map component types to fields (ignored)");
        continue;
      }
      for (size_t k = 0; k < d.Size(comps); ++k) {
        std::string key(d.KeyAt(comps, k));
        Id patchId = d.ValueAt(comps, k);
        PrefabComp* comp = FindComponent(inst[target], key);
        if (!comp) {
          Log::Error(head + ": no component '" + key + "' at '" + at_ + "' in nested prefab '" + nested +
                     "' (ignored)");
          continue;
        }
        if (d.kind(patchId) != Doc::Kind::Object) {
          Log::Error(head + ": fields of '" + key + "' at '" + at_ + "' must be an object (ignored)");
          continue;
        }
        Json patch = d.ToJson(patchId);
        patch.erase("type");  // an override changes fields, never the component's kind
        Json fields = comp->doc->ToJson(comp->fields);
        fields.merge_patch(patch);
        comp->doc = Doc::From(fields);
        comp->fields = comp->doc->root();
      }
    }
  }

  std::vector<std::string> stack_;
  std::set<std::string> cyclic_;
};

struct PendingFields {
  Component* component;
  const PrefabComp* comp;
};

// Builds nodes[at] and its subtree. Each node goes under its parent before its own children are
// built, so that attaching it walks no subtree (built from the leaves up, every attach would walk
// everything below it once for each of its ancestors).
Node* BuildNode(const PrefabNodes& nodes, size_t at, Node* parent, std::unique_ptr<Node>* root,
                const std::string& source, std::vector<PendingFields>& pending) {
  const PrefabNode& desc = nodes[at];
  auto made = std::make_unique<Node>(desc.name);
  Node* node = made.get();
  if (desc.position) node->SetLocalPosition(*desc.position);
  if (desc.rotation) node->SetLocalEulerAngles(*desc.rotation);
  if (desc.scale) node->SetLocalScale(*desc.scale);
  if (desc.layer) node->SetLayer(*desc.layer);
  if (desc.active) node->SetActive(*desc.active);

  for (const PrefabComp& c : desc.comps) {
    auto comp = ComponentRegistry::Create(c.type);
    if (!comp) {
      Log::Error("Prefab " + source + ": unknown component type '" + c.type + "' on node '" + node->name() +
                 "' (skipped)");
      continue;
    }
    Component* raw = node->AddComponent(std::move(comp));
    if (Id en = c.doc->Find(c.fields, "enabled"); en != kNone && c.doc->kind(en) == Doc::Kind::Bool)
      raw->SetEnabled(c.doc->Bool(en));
    pending.push_back({raw, &c});
  }
  if (parent)
    parent->AddChild(std::move(made));
  else
    *root = std::move(made);
  ForChildren(nodes, at, [&](size_t child) { BuildNode(nodes, child, node, nullptr, source, pending); });
  return node;
}

// Builds the tree first and reads fields afterwards, so that LoadFields can already see the whole
// tree (children, sibling components).
std::unique_ptr<Node> BuildTree(const PrefabNodes& nodes, const std::string& source) {
  std::vector<PendingFields> pending;
  std::unique_ptr<Node> root;
  BuildNode(nodes, 0, nullptr, &root, source, pending);
  for (auto& p : pending) {
    detail::DocFields view(p.comp->doc, p.comp->fields);
    p.component->LoadFields(view);
  }
  return root;
}

}  // namespace

Node* Prefabs::Load(std::string_view path) {
  std::string key = CacheKey(path);
  auto& lib = Lib();
  if (auto it = lib.templates.find(key); it != lib.templates.end()) return it->second.get();
  Expander expander;
  LoadError error = LoadError::None;
  std::shared_ptr<const PrefabNodes> expanded = expander.ExpandFile(std::string(path), error);
  if (!expanded) return nullptr;
  auto tree = BuildTree(*expanded, std::string(path));
  Node* raw = tree.get();
  lib.templates.emplace(std::move(key), std::move(tree));
  return raw;
}

bool Prefabs::Exists(std::string_view path) { return Resources::FindFile(path, ".json").has_value(); }

std::unique_ptr<Node> Prefabs::Build(std::string_view jsonText, std::string_view sourceName) {
  std::string source(sourceName);
  auto doc = Expander::Parse(std::string(jsonText), source);
  if (!doc) return nullptr;
  Expander expander;
  LoadError error = LoadError::None;
  PrefabNodes nodes;
  if (expander.ExpandNode(doc, doc->root(), source, "", true, error, nodes) != Outcome::Ok) return nullptr;
  return BuildTree(nodes, source);
}

Node* Prefabs::Register(std::string_view path, std::unique_ptr<Node> tmpl) {
  if (!tmpl) return nullptr;
  Node* raw = tmpl.get();
  Lib().templates.insert_or_assign(CacheKey(path), std::move(tmpl));
  return raw;
}

void Prefabs::Forget(std::string_view path) {
  auto& t = Lib().templates;
  if (auto it = t.find(CacheKey(path)); it != t.end()) t.erase(it);
}

void Prefabs::ClearCache() {
  Lib().templates.clear();
  Lib().expanded.clear();
}

size_t Prefabs::CachedCount() { return Lib().templates.size(); }

}  // namespace eng
