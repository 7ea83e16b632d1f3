#pragma once
// Prefab templates: JSON node trees below the resource root ("Mold/Bullet/Bullet_2E" reads
// Mold/Bullet/Bullet_2E.json). The format is described in engine/assets/PREFABS.md.
//
// A template is loaded at most once per resource root and path and stays cached. Templates are
// detached trees: in no scene, with no hook run on their components; scenes get clones of them
// (Scene::Instantiate).
#include <cstddef>
#include <memory>
#include <string_view>

namespace eng {

class Node;

class Prefabs {
 public:
  // The cached template of a prefab resource; nullptr when the file is missing (not logged: the
  // caller reports its own line), unreadable or caught in a prefab cycle (both logged).
  // Content errors inside a prefab (an unknown component type, a missing nested prefab, a bad
  // override) are logged with the prefab's path and skip only the faulty piece.
  static Node* Load(std::string_view path);
  // Whether a prefab file exists for this path.
  static bool Exists(std::string_view path);
  // Builds a detached tree from prefab JSON text (nested prefabs resolve from the resource root).
  // sourceName names the text in log lines. Not cached. nullptr when the text is not a node object.
  static std::unique_ptr<Node> Build(std::string_view jsonText, std::string_view sourceName);
  // Forgets every cached template. Templates handed out before are destroyed: only for tests and
  // tools that own every user of them.
  static void ClearCache();
  // Installs a template built in code under a resource path, replacing any cached one (tests and
  // tools); Forget drops one path again.
  static Node* Register(std::string_view path, std::unique_ptr<Node> tmpl);
  static void Forget(std::string_view path);
  static size_t CachedCount();
};

}  // namespace eng
