#pragma once
// A scene object and its transform in one: name, parent, ordered owned children, active flag,
// local position / rotation / scale, and owned components.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/BitList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Component;
class Scene;

class Node : public Object {
 public:
  explicit Node(std::string name = "GameObject");
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // ---- identity
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The scene this node lives in (nullptr for templates and detached trees).
  Scene* scene() const { return scene_; }
  // Free-form layer tag used by the renderer and the UI raycast (0 = default).
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // ---- hierarchy
  Node* parent() const { return parent_; }
  Node* root();
  size_t childCount() const { return children_.size(); }
  Node* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // Moves this node under parent (nullptr: to the scene roots of its scene). keepWorld keeps the
  // world position, rotation and (approximately) scale.
  void SetParent(Node* parent, bool keepWorld = true);
  // Adds a detached node (a template clone, a new node) as the last child.
  Node* AddChild(std::unique_ptr<Node> child);
  // Creates a new empty child.
  Node* CreateChild(std::string name);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Node* ancestor) const;  // true for ancestor == this too
  // Slash path below this node: "Root/BG/btnClose". An empty path is this node. A segment "#N" picks
  // the N-th child. Inactive nodes are found too.
  Node* Find(std::string_view path) const;
  // Depth-first search of the subtree (this node included) for a node with this name.
  Node* FindDeep(std::string_view name);
  // Path from the root to this node ("A/B/C").
  std::string Path() const;

  // ---- activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // ---- transform
  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    if (SameBits(localPosition_, p)) return;
    localPosition_ = p;
    MarkTransformDirty();
  }
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& e);
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    if (SameBits(localScale_, s)) return;
    localScale_ = s;
    MarkTransformDirty();
  }

  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const;
  void SetEulerAngles(const Vec3& e);
  Vec3 lossyScale() const;

  Mat4 LocalMatrix() const;
  // World matrices are kept between calls and recomputed only after this node or an ancestor moved.
  const Mat4& LocalToWorldMatrix() const;
  const Mat4& WorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));
  void LookAt(const Node& target, const Vec3& worldUp = Vec3(0, 1, 0)) { LookAt(target.position(), worldUp); }
  // Rotates by Euler angles in local space (Unity's Rotate with Space.Self).
  void Rotate(const Vec3& eulerDegrees);

  // ---- components
  template <class T>
  T* AddComponent();
  Component* AddComponent(std::unique_ptr<Component> component);
  // Creates a registered component by its type name; nullptr when the name is unknown.
  Component* AddComponentByName(std::string_view typeName);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  // Appends this subtree's components of type T (depth first) to out.
  template <class T>
  void CollectComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
  // Calls fn with each of this subtree's components of type T, depth first; fn must leave the
  // subtree's nodes and components as they are.
  template <class T, class F>
  void ForEachComponentInChildren(bool includeInactive, F&& fn) const;
  Component* GetComponentByName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component is added to or removed from this node.
  uint32_t componentsVersion() const { return componentsVersion_; }
  // The NodeTag bits of this node's components.
  uint32_t tags() const { return tags_; }
  // Delivers a named message to every component of this node; true when one handled it.
  bool SendMessage(std::string_view message);

  // ---- lifecycle
  // Deep copy of this subtree with its components, detached (no parent, no scene).
  std::unique_ptr<Node> Clone() const;
  // Marks the node for destruction at the end of the frame (at once when it is not in a running scene).
  static void Destroy(Node* node);
  static void Destroy(Component* component);
  // Destroys now. Not to be called on a node whose components are running this very moment.
  static void DestroyImmediate(Node* node);
  bool destroyPending() const { return destroyPending_; }

  // Visits the subtree depth-first (this node first).
  void Visit(const std::function<void(Node&)>& fn);

 private:
  friend class Scene;
  friend class Component;

  void AttachComponent(Component* c);
  // Setting a transform value to what it holds already leaves the caches as they are.
  template <class V>
  static bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
  }
  void SetLocalRotationRaw(const Quat& q) {
    if (SameBits(localRotation_, q)) return;
    localRotation_ = q;
    MarkTransformDirty();
  }
  // Marks this subtree's cached world matrices stale.
  void MarkTransformDirty() {
    if (transformDirty_ != kAllDirty) MarkTransformDirtySlow();
  }
  void MarkTransformDirtySlow();
  // Adds delta to this node's and its ancestors' count of frame-hook components in their subtree.
  void AddHookCount(int delta);
  void RefreshTags();
  // True when this subtree has components in the scene's frame lists.
  bool InFrameLists() const { return hookCount_ != 0 && activeInHierarchy_; }
  // Tell the scene which part of its frame lists changed: this node's own components or the set
  // or order of its children (the children's own parts stand), or the whole subtree (it came,
  // went, moved or changed activity). Ancestors are marked so that the scene finds the change.
  void FrameListContentChanged() { MarkFrameLists(kListDirty); }
  void FrameListSubtreeChanged() { MarkFrameLists(kListRebuild); }
  void MarkFrameLists(uint8_t flag);
  void SetSceneRecursive(Scene* scene);
  // listed: an ancestor's change of activity has marked this subtree already.
  void RefreshActiveInHierarchy(bool parentActive, bool listed = false);
  void RunAwakeRecursive();
  std::unique_ptr<Node> DetachFromParent();
  // The children list and offChildren_ change together through these.
  void PushChild(std::unique_ptr<Node> child);
  std::unique_ptr<Node> TakeChild(size_t index);
  void InsertChild(size_t index, std::unique_ptr<Node> child);
  // Whether the child at index is switched off itself (activeSelf false): then it and its subtree
  // are inactive whatever this node does, and walks of the hierarchy pass it by unread.
  bool ChildOff(size_t index) const { return offChildren_.get(index); }
  // Where this node is among its siblings (the parent's children or the scene's roots; their
  // count if it is not there).
  size_t IndexIn(const std::vector<std::unique_ptr<Node>>& siblings) const;
  size_t IndexInParent() const { return IndexIn(parent_->children_); }
  void DestroyNow();
  static void CopyInto(const Node& src, Node& dst);

  enum : uint8_t { kWorldDirty = 1, kInverseDirty = 2, kRotationDirty = 4, kAllDirty = 7 };
  enum : uint8_t { kListDirty = 1, kListRebuild = 2 };
  // What a change of activity and a gather of the frame lists read of every node they pass comes
  // first, so that it shares the object's first cache line; names, transforms and matrices follow.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  // A routine was started on one of this node's components and may still be in the scene's list
  // (cleared by a search that finds none): deactivating the node looks for routines only then.
  bool mayHostRoutines_ = false;
  // This subtree's run in the scene's frame list as last gathered: where it starts, relative to
  // the start of the parent's run (to the list's start for a root), and how long it is. Valid
  // while listFlags_ is clear; kListDirty: gather this node again but reuse its children's runs;
  // kListRebuild: gather the whole subtree again.
  uint8_t listFlags_ = kListRebuild;
  // Invariant: when every cache of a node is stale, so are its descendants' (a descendant's cache
  // is only brought up to date through its ancestors').
  mutable uint8_t transformDirty_ = kAllDirty;
  // Components with frame hooks in this subtree (this node included), active or not.
  int hookCount_ = 0;
  // Where this node last was among its parent's children: where a search for it starts.
  mutable uint32_t indexHint_ = 0;
  uint32_t listStart_ = 0;
  uint32_t listLength_ = 0;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  // Bit i: children_[i] is switched off itself.
  BitList offChildren_;
  std::vector<std::unique_ptr<Component>> components_;
  Node* parent_ = nullptr;
  std::string name_;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 localScale_{1.f};
  mutable Mat4 world_{1.f};
  mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  mutable Mat4 worldInverse_{1.f};
  uint32_t componentsVersion_ = 0;
  uint32_t tags_ = 0;
  int layer_ = 0;
};

}  // namespace eng

#include "engine/core/Component.h"

namespace eng {

template <class T>
T* Node::AddComponent() {
  return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

namespace detail {
// Whether components of each dynamic type are a T, as dynamic_cast found the first time it was asked:
// a dynamic_cast that fails compares type names as text, once per base class, which a search of
// every component of every node on a path costs dearly.
template <class T>
bool IsA(Component* c) {
  struct Known {
    const std::type_info* type;
    bool is;
  };
  thread_local std::vector<Known> known;
  const std::type_info* type = &typeid(*c);
  for (const Known& k : known)
    if (k.type == type) return k.is;
  const bool is = dynamic_cast<T*>(c) != nullptr;
  known.push_back({type, is});
  return is;
}

// c as a T, or nullptr.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T>)
    // No type derives from T: the exact type is the only match.
    return c->TypeTag() == &T::kTypeTag ? static_cast<T*>(c) : nullptr;
  else if constexpr (std::is_base_of_v<Component, T>)
    return IsA<T>(c) ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}
}  // namespace detail

template <class T>
T* Node::GetComponent() const {
  for (auto& c : components_) {
    if (c->destroyPending_) continue;
    if (T* t = detail::ComponentAs<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (auto& ch : children_) {
    if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T, class F>
void Node::ForEachComponentInChildren(bool includeInactive, F&& fn) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_) {
    if (c->destroyPending_) continue;
    if (T* t = detail::ComponentAs<T>(c.get())) fn(t);
  }
  for (auto& ch : children_) ch->ForEachComponentInChildren<T>(includeInactive, fn);
}

template <class T>
void Node::CollectComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
  ForEachComponentInChildren<T>(includeInactive, [&](T* t) { out.push_back(t); });
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectComponentsInChildren(includeInactive, out);
  return out;
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (T* t = n->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace eng
