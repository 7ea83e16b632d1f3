/*
 * Reads enum values from fields and carries node references over to a clone.
 */
#include "engine/ui/UiUtil.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace eng {

int ReadEnumField(const Fields& f, std::string_view name, std::initializer_list<const char*> names, int def) {
  if (!f.Has(name)) return def;
  std::string s = f.GetString(name, "");
  // An unlisted name gives def; empty text falls through to the number, which is not checked
  // against names.
  if (!s.empty()) {
    int i = 0;
    for (const char* n : names) {
      if (s == n) return i;
      ++i;
    }
    return def;
  }
  return static_cast<int>(f.GetInt(name, def));
}

Node* RemapClonedRef(const Node* ref, const Node* sourceRoot, Node* cloneRoot) {
  if (!ref) return nullptr;
  if (!sourceRoot || !cloneRoot || !ref->IsChildOf(sourceRoot)) return const_cast<Node*>(ref);
  // Sibling indices are gathered upward and replayed downward, so both trees need the same child
  // order.
  std::vector<int> path;
  for (const Node* n = ref; n != sourceRoot; n = n->parent()) path.push_back(n->GetSiblingIndex());
  Node* cur = cloneRoot;
  for (auto it = path.rbegin(); it != path.rend() && cur; ++it) cur = cur->GetChild(static_cast<size_t>(*it));
  return cur;
}

}  // namespace eng
