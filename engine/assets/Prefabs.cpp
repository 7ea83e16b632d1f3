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

#include "engine/assets/JsonInternal.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

using detail::Json;

// Keys a node object may carry; anything else is most likely a typo worth a warning.
const std::set<std::string> kNodeKeys = {"name",       "active",   "position", "rotation",  "scale",  "layer",
                                         "components", "children", "prefab",   "overrides", "comment"};
const std::set<std::string> kOverrideKeys = {"name", "active", "position", "rotation", "scale", "layer", "components"};

struct Library {
  // Both keyed by resource root + path, so that a changed root never serves a stale template.
  std::map<std::string, std::unique_ptr<Node>, std::less<>> templates;
  // Fully expanded node descriptions (no "prefab" keys left), reused by every prefab that nests them
  // and viewed by the fields of the templates built from them.
  std::map<std::string, std::shared_ptr<const Json>, std::less<>> expanded;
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

enum class Outcome { Ok, Skip, Fail };
enum class LoadError { None, Missing, Invalid, Cycle };

// Expands prefab files into plain node trees: nested instances are replaced by a copy of the
// nested prefab with the instance's overrides applied.
class Expander {
 public:
  std::shared_ptr<const Json> ExpandFile(const std::string& path, LoadError& error) {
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
    auto root = Parse(ss.str(), path);
    if (!root) {
      error = LoadError::Invalid;
      return nullptr;
    }
    stack_.push_back(path);
    Outcome out = ExpandNode(*root, path, "", true, error);
    stack_.pop_back();
    if (out != Outcome::Ok) {
      if (error == LoadError::None) error = LoadError::Invalid;
      return nullptr;
    }
    auto done = std::make_shared<const Json>(std::move(*root));
    Lib().expanded[key] = done;
    return done;
  }

  // Expands a node description written in the file `file`; nodePath names it in log lines.
  Outcome ExpandNode(Json& node, const std::string& file, const std::string& nodePath, bool isFileRoot,
                     LoadError& error) {
    if (!node.is_object()) {
      Log::Error("Prefab " + file + ": a node below '" + nodePath + "' is not an object (skipped)");
      return isFileRoot ? Outcome::Fail : Outcome::Skip;
    }
    for (auto it = node.begin(); it != node.end(); ++it)
      if (!kNodeKeys.count(it.key()))
        Log::Warning("Prefab " + file + ": unknown key '" + it.key() + "' on node '" + Describe(nodePath) + "'");

    // An instance is named after the nested prefab's root unless it is renamed.
    if (node.contains("prefab")) return ExpandInstance(node, file, nodePath, error);

    CheckNodeProps(node, file, nodePath);
    if (!node.contains("name")) node["name"] = isFileRoot ? LastSegment(file) : "GameObject";
    std::string here = isFileRoot ? node["name"].get<std::string>() : nodePath;
    CheckComponents(node, file, here);
    return ExpandChildren(node, file, here, error);
  }

 private:
  std::optional<Json> Parse(const std::string& text, const std::string& path) {
    try {
      Json root = Json::parse(text);
      if (!root.is_object()) {
        Log::Error("Prefab " + path + ": the top level must be a node object");
        return std::nullopt;
      }
      return root;
    } catch (const std::exception& e) {
      Log::Error("Prefab " + path + ": invalid JSON: " + e.what());
      return std::nullopt;
    }
  }

  static std::string Describe(const std::string& nodePath) { return nodePath.empty() ? "(root)" : nodePath; }

  Outcome ExpandInstance(Json& node, const std::string& file, const std::string& nodePath, LoadError& error) {
    const Json& ref = node["prefab"];
    std::string where = Describe(nodePath);
    if (!ref.is_string() || ref.get<std::string>().empty()) {
      Log::Error("Prefab " + file + ": 'prefab' of node '" + where + "' must be a resource path (node skipped)");
      return Outcome::Skip;
    }
    std::string nested = ref.get<std::string>();
    LoadError nestedError = LoadError::None;
    std::shared_ptr<const Json> base = ExpandFile(nested, nestedError);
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
    Json inst = *base;
    if (auto ov = node.find("overrides"); ov != node.end()) ApplyOverrides(inst, *ov, file, nested, where);

    CheckNodeProps(node, file, nodePath);
    for (const char* key : {"name", "active", "position", "rotation", "scale", "layer"})
      if (auto it = node.find(key); it != node.end()) inst[key] = *it;
    std::string here = nodePath.empty() ? inst["name"].get<std::string>() : nodePath;

    // Components and children written on the instance come after the nested prefab's own.
    if (node.contains("components")) {
      CheckComponents(node, file, here);
      Json& list = inst["components"];
      if (!list.is_array()) list = Json::array();
      for (auto& c : node["components"]) list.push_back(c);
    }
    if (node.contains("children")) {
      Json extra = Json::object();
      extra["children"] = node["children"];
      Outcome out = ExpandChildren(extra, file, here, error);
      if (out == Outcome::Fail) return out;
      Json& list = inst["children"];
      if (!list.is_array()) list = Json::array();
      for (auto& c : extra["children"]) list.push_back(std::move(c));
    }
    node = std::move(inst);
    return Outcome::Ok;
  }

  Outcome ExpandChildren(Json& node, const std::string& file, const std::string& here, LoadError& error) {
    auto it = node.find("children");
    if (it == node.end()) return Outcome::Ok;
    if (!it->is_array()) {
      Log::Error("Prefab " + file + ": 'children' of node '" + Describe(here) + "' must be an array (ignored)");
      node.erase(it);
      return Outcome::Ok;
    }
    Json kept = Json::array();
    for (auto& child : *it) {
      std::string childName = child.is_object() && child.contains("name") && child["name"].is_string()
                                  ? child["name"].get<std::string>()
                              : child.is_object() && child.contains("prefab") && child["prefab"].is_string()
                                  ? LastSegment(child["prefab"].get<std::string>())
                                  : "GameObject";
      Outcome out = ExpandNode(child, file, JoinPath(here, childName), false, error);
      if (out == Outcome::Fail) return out;
      if (out == Outcome::Ok) kept.push_back(std::move(child));
    }
    *it = std::move(kept);
    return Outcome::Ok;
  }

  // Drops properties of the wrong type (with an error) so that the builder can trust the rest.
  void CheckNodeProps(Json& node, const std::string& file, const std::string& nodePath) {
    auto bad = [&](const char* key, const char* want) {
      Log::Error("Prefab " + file + ": '" + key + "' of node '" + Describe(nodePath) + "' must be " + want +
                 " (ignored)");
      node.erase(key);
    };
    if (auto it = node.find("name"); it != node.end() && !it->is_string()) bad("name", "a string");
    if (auto it = node.find("active"); it != node.end() && !it->is_boolean()) bad("active", "true or false");
    if (auto it = node.find("layer"); it != node.end() && !it->is_number_integer()) bad("layer", "an integer");
    for (const char* key : {"position", "rotation", "scale"}) {
      Vec3 v;
      if (auto it = node.find(key); it != node.end() && !detail::ReadVec3(*it, v)) bad(key, "[x, y, z]");
    }
  }

  void CheckComponents(Json& node, const std::string& file, const std::string& here) {
    auto it = node.find("components");
    if (it == node.end()) return;
    if (!it->is_array()) {
      Log::Error("Prefab " + file + ": 'components' of node '" + Describe(here) + "' must be an array (ignored)");
      node.erase(it);
      return;
    }
    Json kept = Json::array();
    for (auto& c : *it) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        Log::Error("Prefab " + file + ": a component of node '" + Describe(here) + "' has no \"type\" name (skipped)");
        continue;
      }
      std::string type = c["type"].get<std::string>();
      if (!ComponentRegistry::Has(type)) {
        Log::Error("Prefab " + file + ": unknown component type '" + type + "' on node '" + Describe(here) +
                   "' (skipped)");
        continue;
      }
      if (auto en = c.find("enabled"); en != c.end() && !en->is_boolean()) {
        Log::Error("Prefab " + file + ": 'enabled' of component '" + type + "' on node '" + Describe(here) +
                   "' must be true or false (ignored)");
        c.erase(en);
      }
      kept.push_back(std::move(c));
    }
    *it = std::move(kept);
  }

  // The node at a child path of an expanded tree ("" is the tree itself; "#N" the N-th child).
  static Json* FindExpanded(Json& root, std::string_view path) {
    Json* cur = &root;
    while (!path.empty()) {
      size_t slash = path.find('/');
      std::string_view seg = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
      if (seg.empty()) continue;
      auto ch = cur->find("children");
      if (ch == cur->end() || !ch->is_array()) return nullptr;
      Json* next = nullptr;
      if (seg.size() > 1 && seg[0] == '#') {
        size_t idx = 0;
        auto res = std::from_chars(seg.data() + 1, seg.data() + seg.size(), idx);
        if (res.ec == std::errc() && res.ptr == seg.data() + seg.size() && idx < ch->size()) next = &(*ch)[idx];
      }
      if (!next)
        for (auto& c : *ch)
          if (c.value("name", std::string()) == seg) {
            next = &c;
            break;
          }
      if (!next) return nullptr;
      cur = next;
    }
    return cur;
  }

  // "Text" is the first component of that type, "Text#1" the second.
  static Json* FindComponent(Json& node, const std::string& key) {
    std::string type = key;
    size_t nth = 0;
    if (size_t hash = key.find('#'); hash != std::string::npos) {
      type = key.substr(0, hash);
      std::string_view num(key.data() + hash + 1, key.size() - hash - 1);
      auto res = std::from_chars(num.data(), num.data() + num.size(), nth);
      if (res.ec != std::errc() || res.ptr != num.data() + num.size() || num.empty()) return nullptr;
    }
    auto list = node.find("components");
    if (list == node.end() || !list->is_array()) return nullptr;
    for (auto& c : *list)
      if (c.value("type", std::string()) == type && nth-- == 0) return &c;
    return nullptr;
  }

  void ApplyOverrides(Json& inst, const Json& overrides, const std::string& file, const std::string& nested,
                      const std::string& where) {
    std::string head = "Prefab " + file + ": override on node '" + where + "'";
    if (!overrides.is_object()) {
      Log::Error(head + ": 'overrides' must be an object of child paths (ignored)");
      return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const std::string& path = it.key();
      std::string at = path.empty() ? "(root)" : path;
      const Json& ov = it.value();
      if (!ov.is_object()) {
        Log::Error(head + ": the entry for '" + at + "' must be an object (ignored)");
        continue;
      }
      Json* target = FindExpanded(inst, path);
      if (!target) {
        Log::Error(head + ": path '" + at + "' not found in nested prefab '" + nested + "' (ignored)");
        continue;
      }
      Json props = Json::object();
      for (auto p = ov.begin(); p != ov.end(); ++p) {
        if (!kOverrideKeys.count(p.key())) {
          Log::Warning(head + ": unknown key '" + p.key() + "' for '" + at + "'");
          continue;
        }
        if (p.key() != "components") props[p.key()] = p.value();
      }
      CheckNodeProps(props, file, where + "/" + path);
      for (auto p = props.begin(); p != props.end(); ++p) (*target)[p.key()] = p.value();

      auto comps = ov.find("components");
      if (comps == ov.end()) continue;
      if (!comps->is_object()) {
        Log::Error(head + ": 'components' for '" + at + "' must map component types to fields (ignored)");
        continue;
      }
      for (auto c = comps->begin(); c != comps->end(); ++c) {
        Json* comp = FindComponent(*target, c.key());
        if (!comp) {
          Log::Error(head + ": no component '" + c.key() + "' at '" + at + "' in nested prefab '" + nested +
                     "' (ignored)");
          continue;
        }
        if (!c.value().is_object()) {
          Log::Error(head + ": fields of '" + c.key() + "' at '" + at + "' must be an object (ignored)");
          continue;
        }
        Json patch = c.value();
        patch.erase("type");  // an override changes fields, never the component's kind
        comp->merge_patch(patch);
      }
    }
  }

  std::vector<std::string> stack_;
  std::set<std::string> cyclic_;
};

struct PendingFields {
  Component* component;
  const Json* fields;
};

std::unique_ptr<Node> BuildNode(const Json& desc, const std::string& source, std::vector<PendingFields>& pending) {
  auto node = std::make_unique<Node>(desc.value("name", std::string("GameObject")));
  Vec3 v;
  if (auto it = desc.find("position"); it != desc.end() && detail::ReadVec3(*it, v)) node->SetLocalPosition(v);
  if (auto it = desc.find("rotation"); it != desc.end() && detail::ReadVec3(*it, v)) node->SetLocalEulerAngles(v);
  if (auto it = desc.find("scale"); it != desc.end() && detail::ReadVec3(*it, v)) node->SetLocalScale(v);
  if (auto it = desc.find("layer"); it != desc.end() && it->is_number_integer()) node->SetLayer(it->get<int>());
  if (auto it = desc.find("active"); it != desc.end() && it->is_boolean()) node->SetActive(it->get<bool>());

  if (auto list = desc.find("components"); list != desc.end() && list->is_array()) {
    for (const Json& c : *list) {
      std::string type = c.value("type", std::string());
      auto made = ComponentRegistry::Create(type);
      if (!made) {
        Log::Error("Prefab " + source + ": unknown component type '" + type + "' on node '" + node->name() +
                   "' (skipped)");
        continue;
      }
      Component* raw = node->AddComponent(std::move(made));
      if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) raw->SetEnabled(en->get<bool>());
      pending.push_back({raw, &c});
    }
  }
  if (auto list = desc.find("children"); list != desc.end() && list->is_array())
    for (const Json& ch : *list) node->AddChild(BuildNode(ch, source, pending));
  return node;
}

// Builds the tree first and reads fields afterwards, so that LoadFields can already see the whole
// tree (children, sibling components).
std::unique_ptr<Node> BuildTree(std::shared_ptr<const Json> doc, const std::string& source) {
  std::vector<PendingFields> pending;
  auto root = BuildNode(*doc, source, pending);
  for (auto& p : pending) {
    detail::JsonFields view(doc, p.fields);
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
  std::shared_ptr<const Json> expanded = expander.ExpandFile(std::string(path), error);
  if (!expanded) return nullptr;
  auto tree = BuildTree(std::move(expanded), std::string(path));
  Node* raw = tree.get();
  lib.templates.emplace(std::move(key), std::move(tree));
  return raw;
}

bool Prefabs::Exists(std::string_view path) { return Resources::FindFile(path, ".json").has_value(); }

std::unique_ptr<Node> Prefabs::Build(std::string_view jsonText, std::string_view sourceName) {
  std::string source(sourceName);
  Json root;
  try {
    root = Json::parse(jsonText);
  } catch (const std::exception& e) {
    Log::Error("Prefab " + source + ": invalid JSON: " + e.what());
    return nullptr;
  }
  if (!root.is_object()) {
    Log::Error("Prefab " + source + ": the top level must be a node object");
    return nullptr;
  }
  Expander expander;
  LoadError error = LoadError::None;
  if (expander.ExpandNode(root, source, "", true, error) != Outcome::Ok) return nullptr;
  return BuildTree(std::make_shared<const Json>(std::move(root)), source);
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
