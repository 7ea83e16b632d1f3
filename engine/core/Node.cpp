/*
 * Keeps a tree of owned nodes with their components, and calls the component hooks as activity
 * changes. A node belongs to its parent's child list or to the scene's roots, so a move takes out
 * the owning pointer, corrects the ancestors' counts, then refreshes scene and activity. Activity
 * and dirty transform marks travel down the tree; hook counts and frame-list marks travel up.
 * World transforms are computed when asked for. Hooks may change the tree while it is being
 * walked, so flags are set before a hook is called and tested again after it.
 */
#include "engine/core/Node.h"

#include <cxxabi.h>
#include <algorithm>
#include <charconv>

#include "engine/core/OwnedList.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace eng {

namespace {
// Destruction requested inside a creation hook waits until the hook returns.
struct HookGuard {
  Scene* scene;
  // A null scene is accepted and makes the guard do nothing.
  explicit HookGuard(Scene* s) : scene(s) {
    if (scene) scene->EnterHook();
  }
  ~HookGuard() {
    if (scene) scene->LeaveHook();
  }
};
}  // namespace

std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  // The demangler allocates with malloc, so the buffer is freed here, after name has copied it. On
  // failure the pointer is null, which free accepts.
  std::free(demangled);
  // Drop namespaces but keep template arguments intact: "eng::Text" -> "Text".
  size_t angle = name.find('<');
  // The search starts at the angle bracket and goes backward, so "eng::List<eng::Text>" becomes
  // "List<eng::Text>" and not "Text>".
  size_t cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  if (cut != std::string::npos) name = name.substr(cut + 2);
  return name;
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children first, then components, so that a component's OnDestroy can still see its node.
  children_.clear();
  components_.clear();
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// ---------------------------------------------------------------- hierarchy

void Node::PushChild(std::unique_ptr<Node> child) {
  // offChildren_ holds one flag per child at the same index as children_, so both change together.
  // The flag is read before child is moved from.
  offChildren_.push_back(!child->activeSelf_);
  child->indexHint_ = static_cast<uint32_t>(children_.size());
  children_.push_back(std::move(child));
}

// Searches downward from the remembered index, then the part above it, and remembers the result.
// With a hint of 5 and two earlier siblings gone, it tries 5, 4 and finds the node at 3. Returns
// the size of the list when the node is not in it.
size_t Node::IndexIn(const std::vector<std::unique_ptr<Node>>& sib) const {
  const size_t n = sib.size();
  // Siblings taken out before this one move it down from where it last was; none move it up but
  // an insertion before it, which is rare.
  const size_t hint = indexHint_;
  size_t i = std::min(hint + 1, n);
  while (i-- > 0)
    if (sib[i].get() == this) return indexHint_ = static_cast<uint32_t>(i);
  for (i = n; i-- > hint + 1;)
    if (sib[i].get() == this) return indexHint_ = static_cast<uint32_t>(i);
  return n;
}

std::unique_ptr<Node> Node::TakeChild(size_t index) {
  // The flag goes with the child, or the flags of later siblings would be off by one.
  offChildren_.erase(index);
  return TakeAt(children_, index);
}

void Node::InsertChild(size_t index, std::unique_ptr<Node> child) {
  offChildren_.insert(index, !child->activeSelf_);
  child->indexHint_ = static_cast<uint32_t>(index);
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

// Hands the owning pointer to the caller, or null when neither a parent nor the scene gives one
// up. If the caller drops it, the subtree is freed.
std::unique_ptr<Node> Node::DetachFromParent() {
  std::unique_ptr<Node> self;
  if (parent_) {
    const size_t at = IndexInParent();
    if (at < parent_->children_.size()) self = parent_->TakeChild(at);
    // The subtree's whole count leaves the old ancestors, which are reached through parent_, so
    // parent_ is cleared only afterwards.
    parent_->AddHookCount(-hookCount_);
    if (InFrameLists()) parent_->FrameListContentChanged();
    parent_ = nullptr;
  } else if (scene_) {
    self = scene_->TakeRoot(this);
  }
  return self;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
  // Nothing to do under the same parent. With a null parent that also requires the node to be
  // outside a scene or already one of its roots.
  if (newParent == parent_ && (newParent || !scene_ || scene_->IsRoot(this))) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("SetParent: a node cannot become a child of its own descendant: " + name_);
    return;
  }
  // World values are taken before detaching, because they depend on the old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  // Moving to the top level keeps the node in its present scene.
  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  std::unique_ptr<Node> self = DetachFromParent();
  if (!self) {
    Log::Error("SetParent: node has no owner to move from: " + name_);
    return;
  }
  Node* raw = self.get();
  if (newParent) {
    newParent->PushChild(std::move(self));
    parent_ = newParent;
    newParent->AddHookCount(hookCount_);
    MarkTransformDirty();
  } else if (targetScene) {
    targetScene->AddRoot(std::move(self));
  } else {
    // A detached root without a scene has no owner; keep it alive under nobody is impossible.
    Log::Error("SetParent: cannot detach a node that is outside any scene: " + name_);
    self.release();
    return;
  }
  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
    // World scale is divided by the new parent's: 6 under a parent of 2 gives a local 3. An axis
    // on which the parent is close to zero keeps the world value, which avoids dividing by zero.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.f);
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    localScale_ = Vec3(safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z));
    MarkTransformDirty();
  }
  // The scene comes before the activity refresh, since hooks and frame-list marks are skipped
  // without one.
  raw->SetSceneRecursive(targetScene);
  // A subtree whose activity changes with the move is marked by the refresh below.
  bool listed = false;
  if (raw->InFrameLists()) {
    raw->FrameListSubtreeChanged();
    listed = true;
  }
  // Last, because it may call OnEnable or OnDisable, which should find the node in its new place.
  raw->RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, listed);
}

// Takes ownership and returns the plain pointer, or null for null. Hooks run only if the child's
// activity changes by being added.
Node* Node::AddChild(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  Node* raw = child.get();
  child->parent_ = this;
  PushChild(std::move(child));
  AddHookCount(raw->hookCount_);
  raw->MarkTransformDirty();
  raw->SetSceneRecursive(scene_);
  bool listed = false;
  if (raw->InFrameLists()) {
    raw->FrameListSubtreeChanged();
    listed = true;
  }
  raw->RefreshActiveInHierarchy(activeInHierarchy_, listed);
  return raw;
}

Node* Node::CreateChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

// Gives -1 when the parent does not hold the node, and 0 for a node with neither parent nor scene.
int Node::GetSiblingIndex() const {
  if (parent_) {
    const size_t at = IndexInParent();
    return at < parent_->children_.size() ? static_cast<int>(at) : -1;
  }
  return scene_ ? scene_->RootIndex(this) : 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) {
    if (scene_) scene_->MoveRoot(this, index);
    return;
  }
  auto& sib = parent_->children_;
  int cur = GetSiblingIndex();
  if (cur < 0) return;
  std::unique_ptr<Node> self = parent_->TakeChild(static_cast<size_t>(cur));
  int n = static_cast<int>(sib.size());
  // The index counts the siblings left after removal, so the node ends at the place asked for: in
  // A B C D, moving B to 2 gives A C B D.
  index = std::clamp(index, 0, n);
  parent_->InsertChild(static_cast<size_t>(index), std::move(self));
  if (InFrameLists()) parent_->FrameListContentChanged();
}

// Under a parent, the clamp in SetSiblingIndex turns this large index into the end of the list.
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

// A node counts as a child of itself, which also makes SetParent refuse a node as its own parent.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

// Walks a path of names separated by slashes through direct children, where "#2" means the third
// child. An empty path gives this node and empty segments are skipped. The first child of a
// matching name is followed with no return to a later namesake, and a missing segment gives null.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (seg.empty()) continue;
    const Node* next = nullptr;
    if (seg.size() > 1 && seg[0] == '#') {
      size_t idx = 0;
      // The number must fill the whole segment and be in range; otherwise "#2x", say, is looked up
      // as an ordinary name.
      auto res = std::from_chars(seg.data() + 1, seg.data() + seg.size(), idx);
      if (res.ec == std::errc() && res.ptr == seg.data() + seg.size() && idx < cur->children_.size())
        next = cur->children_[idx].get();
    }
    if (!next) {
      for (auto& ch : cur->children_) {
        if (ch->name_ == seg) {
          next = ch.get();
          break;
        }
      }
    }
    cur = next;
  }
  return const_cast<Node*>(cur);
}

// Depth first, starting with this node, so the first match in tree order wins.
Node* Node::FindDeep(std::string_view name) {
  if (name_ == name) return this;
  for (auto& ch : children_)
    if (Node* n = ch->FindDeep(name)) return n;
  return nullptr;
}

std::string Node::Path() const {
  std::string p = name_;
  for (const Node* n = parent_; n; n = n->parent_) p = n->name_ + "/" + p;
  return p;
}

// ---------------------------------------------------------------- activity

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The parent's flag must be right before any hook runs, because a refresh of the parent decides
  // from that flag alone whether to descend into this child.
  if (parent_) {
    const size_t at = IndexInParent();
    if (at < parent_->children_.size()) parent_->offChildren_.set(at, !active);
  }
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Works out the effective state from the parent's and the node's own, calls the hooks of a node
// that changed, then descends. listed tells that a node above has already marked this subtree's
// frame lists, so it is marked once.
void Node::RefreshActiveInHierarchy(bool parentActive, bool listed) {
  bool now = parentActive && activeSelf_;
  bool was = activeInHierarchy_;
  // Every descendant's state follows from this node's, so an unchanged node leaves its subtree as it is.
  if (now == was) return;
  activeInHierarchy_ = now;
  if (scene_) {
    if (hookCount_ && !listed) {
      FrameListSubtreeChanged();
      listed = true;
    }
    HookGuard guard(scene_);
    if (now) {
      // Counted by index against the current size, because a hook may add components and so move
      // the vector's storage.
      for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // As the node is now: a hook below may have switched it off again.
        c->nodeOff_ = !activeInHierarchy_;
        if (!c->awoken_) {
          // Set before the call, so that a hook which comes back here does not run Awake twice.
          c->awoken_ = true;
          c->Awake();
        }
        // Awake may have disabled the component or switched the node off, so both are tested again
        // before OnEnable.
        if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
          c->enabledCalled_ = true;
          c->OnEnable();
        }
      }
    } else {
      // Routines stop before OnDisable, so none is left running on the node when its components
      // are told.
      scene_->StopRoutinesOf(this);
      for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        c->nodeOff_ = !activeInHierarchy_;
        // Only a component that had OnEnable gets OnDisable, which keeps the two calls in pairs.
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          c->OnDisable();
        }
      }
    }
  }
  // A child switched off itself is inactive and stays so: it is passed by unread.
  for (size_t i = 0; i < children_.size(); ++i)
    if (!ChildOff(i)) children_[i]->RefreshActiveInHierarchy(activeInHierarchy_, listed);
}

void Node::SetSceneRecursive(Scene* scene) {
  // A subtree lives in one scene: a node already there has its descendants there too.
  if (scene_ == scene) return;
  // Hooks are not called here; a change of scene alone wakes nothing.
  scene_ = scene;
  for (auto& ch : children_) ch->SetSceneRecursive(scene);
}

// Runs the hooks still due in a subtree already flagged active, as CopyInto leaves one.
// RefreshActiveInHierarchy would see no change there and pass it by.
void Node::RunAwakeRecursive() {
  if (!scene_ || !activeInHierarchy_) return;
  HookGuard guard(scene_);
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunAwakeRecursive();
}

// ---------------------------------------------------------------- transform

void Node::SetLocalRotation(const Quat& q) { SetLocalRotationRaw(glm::normalize(q)); }
Vec3 Node::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Node::SetLocalEulerAngles(const Vec3& e) { SetLocalRotationRaw(QuatFromEuler(e)); }

// Descendants are marked too, since their world values are built from this node's.
void Node::MarkTransformDirtySlow() {
  transformDirty_ = kAllDirty;
  for (auto& ch : children_) ch->MarkTransformDirty();
}

Mat4 Node::LocalMatrix() const {
  // translate * rotate * scale, written out: the rotation's columns scaled, the position last.
  Mat4 m = glm::mat4_cast(localRotation_);
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = Vec4(localPosition_, 1.f);
  return m;
}

const Mat4& Node::LocalToWorldMatrix() const {
  if (transformDirty_ & kWorldDirty) {
    // The parent's matrix is brought up to date first by the same call, up to the nearest ancestor
    // that is current.
    world_ = parent_ ? parent_->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
    transformDirty_ &= static_cast<uint8_t>(~kWorldDirty);
  }
  return world_;
}

const Mat4& Node::WorldToLocalMatrix() const {
  // Must come first: it refreshes the world matrix that is inverted below. The inverse has its own
  // flag, so it is computed only when someone needs it.
  const Mat4& world = LocalToWorldMatrix();
  if (transformDirty_ & kInverseDirty) {
    worldInverse_ = glm::inverse(world);
    transformDirty_ &= static_cast<uint8_t>(~kInverseDirty);
  }
  return worldInverse_;
}

// Goes through the parent's matrix only, so this node's own need not be rebuilt.
Vec3 Node::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

void Node::SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// Multiplies quaternions instead of reading the world matrix, so scale does not disturb the
// result.
Quat Node::rotation() const {
  if (transformDirty_ & kRotationDirty) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    transformDirty_ &= static_cast<uint8_t>(~kRotationDirty);
  }
  return worldRotation_;
}

// Takes the parent's rotation off the left: under a parent turned 90 degrees about Y, a world turn
// of 120 is stored as 30.
void Node::SetRotation(const Quat& q) {
  SetLocalRotationRaw(glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q));
}

Vec3 Node::eulerAngles() const { return EulerFromQuat(rotation()); }
void Node::SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }

// A product along each axis that ignores the rotations between the nodes, and is computed anew at
// each call.
Vec3 Node::lossyScale() const {
  Vec3 s = localScale_;
  for (const Node* n = parent_; n; n = n->parent_) s *= n->localScale_;
  return s;
}

Vec3 Node::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorldMatrix() * Vec4(p, 1.f)); }
Vec3 Node::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocalMatrix() * Vec4(p, 1.f)); }
// Applies rotation without scale or position, so a direction keeps its length.
Vec3 Node::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Node::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Node::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Node::up() const { return rotation() * Vec3(0, 1, 0); }

void Node::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  // A target at the node's own position gives no direction, so the rotation is left as it is.
  if (glm::length(dir) < 1e-7f) return;
  SetRotation(LookRotation(dir, worldUp));
}

// The turn is multiplied on the right, so it is about the node's own axes.
void Node::Rotate(const Vec3& e) { SetLocalRotationRaw(glm::normalize(localRotation_ * QuatFromEuler(e))); }

// hookCount_ covers the whole subtree, so a change is added to this node and to each ancestor.
void Node::AddHookCount(int delta) {
  if (delta == 0) return;
  for (Node* n = this; n; n = n->parent_) n->hookCount_ += delta;
}

void Node::RefreshTags() {
  // Rebuilt from nothing, because a tag of a removed component may still be supplied by another
  // one.
  tags_ = 0;
  for (auto& c : components_) tags_ |= c->NodeTags();
}

// Only a subtree with hooked components changes the frame lists: callers skip the others.
void Node::MarkFrameLists(uint8_t flag) {
  if (!scene_) return;
  listFlags_ |= flag;
  // The ancestors are marked so that the changed node can be reached from the top by following
  // marked nodes.
  for (Node* n = parent_; n; n = n->parent_) n->listFlags_ |= kListDirty;
  scene_->listsDirty_ = true;
}

// ---------------------------------------------------------------- components

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* raw = component.get();
  raw->node_ = this;
  // The answer is stored, and later removal subtracts from the hook count by this stored value, so
  // the count stays balanced.
  raw->hooks_ = raw->Hooks();
  components_.push_back(std::move(component));
  if (raw->hooks_) AddHookCount(1);
  ++componentsVersion_;
  tags_ |= raw->NodeTags();
  if (raw->hooks_ && activeInHierarchy_) FrameListContentChanged();
  // Comes after all bookkeeping, because Awake may already query the node.
  AttachComponent(raw);
  return raw;
}

void Node::AttachComponent(Component* c) {
  // On an inactive node or outside a scene, Awake waits until the node becomes active there.
  if (scene_ && activeInHierarchy_) {
    HookGuard guard(scene_);
    c->awoken_ = true;
    c->Awake();
    // Awake may have switched the node off or asked for this component's destruction; in either
    // case OnEnable is not called.
    if (c->enabled_ && !c->enabledCalled_ && c->node_ && c->node_->activeInHierarchy_ && !c->destroyPending_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

Component* Node::AddComponentByName(std::string_view typeName) {
  auto c = ComponentRegistry::Create(typeName);
  if (!c) return nullptr;
  return AddComponent(std::move(c));
}

Component* Node::GetComponentByName(std::string_view typeName) const {
  // A component waiting for destruction is treated as gone, and the first match wins.
  for (auto& c : components_)
    if (!c->destroyPending_ && typeName == c->TypeName()) return c.get();
  return nullptr;
}

bool Node::SendMessage(std::string_view message) {
  bool handled = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyPending_) continue;
    // OnMessage stands left of the ||, so later components still receive a message that an earlier
    // one handled.
    handled = c->OnMessage(message) || handled;
  }
  return handled;
}

// ---------------------------------------------------------------- lifecycle

void Node::CopyInto(const Node& src, Node& dst) {
  dst.localPosition_ = src.localPosition_;
  dst.localRotation_ = src.localRotation_;
  dst.localScale_ = src.localScale_;
  dst.activeSelf_ = src.activeSelf_;
  // Set before the children are copied, which take theirs from it.
  dst.activeInHierarchy_ = (!dst.parent_ || dst.parent_->activeInHierarchy_) && src.activeSelf_;
  dst.layer_ = src.layer_;
  for (auto& c : src.components_) {
    if (c->destroyPending_) continue;
    auto copy = c->Clone();
    copy->node_ = &dst;
    copy->hooks_ = copy->Hooks();
    // Raised on this node alone; the caller adds a child's total once its copy is complete.
    // AddHookCount would climb to the ancestors and count it twice.
    if (copy->hooks_) ++dst.hookCount_;
    dst.tags_ |= copy->NodeTags();
    dst.components_.push_back(std::move(copy));
  }
  for (auto& ch : src.children_) {
    auto copy = std::make_unique<Node>(ch->name_);
    // Set before the recursion, which reads the parent's activity through it.
    copy->parent_ = &dst;
    CopyInto(*ch, *copy);
    dst.hookCount_ += copy->hookCount_;
    dst.PushChild(std::move(copy));
  }
}

// The copy has no parent and no scene, and no Awake or OnEnable runs for it here. The caller owns
// it.
std::unique_ptr<Node> Node::Clone() const {
  auto copy = std::make_unique<Node>(name_);
  CopyInto(*this, *copy);
  // Let components re-point references into the copied tree.
  std::function<void(const Node&, Node&)> fix = [&](const Node& s, Node& d) {
    // Done in a second pass, when the whole copy exists, so a reference to a node copied later can
    // also be found.
    for (auto& c : d.components_) c->OnCloned(this, copy.get());
    for (size_t i = 0; i < d.children_.size() && i < s.children_.size(); ++i) fix(*s.children_[i], *d.children_[i]);
  };
  fix(*this, *copy);
  return copy;
}

void Node::Destroy(Node* node) {
  // A repeated request is ignored, so a node is queued only once.
  if (!node || node->destroyPending_) return;
  if (node->scene_ && node->scene_->DefersDestroy()) {
    // Marked at once though freed later, so that lookups and repeated requests can tell.
    node->destroyPending_ = true;
    node->scene_->QueueDestroy(node);
    return;
  }
  DestroyImmediate(node);
}

void Node::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  Node* n = component->node_;
  if (n && n->scene_ && n->scene_->DefersDestroy()) {
    component->destroyPending_ = true;
    n->scene_->QueueDestroy(component);
    return;
  }
  if (!n) return;
  if (n->scene_) {
    // Routines stop first, then OnDisable comes before OnDestroy, each only if its counterpart
    // ran.
    n->scene_->StopRoutinesOf(component);
    if (component->enabledCalled_) {
      component->enabledCalled_ = false;
      component->OnDisable();
    }
    if (component->awoken_) component->OnDestroy();
  }
  auto& list = n->components_;
  // Searched for after the hooks, which may have changed the list.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
  if (it == list.end()) return;
  // The count and the marks need component->hooks_, so they are done before the erase frees the
  // component.
  if (component->hooks_) n->AddHookCount(-1);
  ++n->componentsVersion_;
  if (component->hooks_ && n->activeInHierarchy_) n->FrameListContentChanged();
  list.erase(it);
  // After the erase, so that the removed component's tags are no longer included.
  n->RefreshTags();
}

void Node::DestroyImmediate(Node* node) {
  if (!node) return;
  node->DestroyNow();
}

void Node::DestroyNow() {
  // Run the hooks of the whole subtree while it is still intact, then free it.
  std::function<void(Node&)> hooks = [&](Node& n) {
    // Set before the hooks, so that a Destroy call made from one of them on this node returns at
    // once.
    n.destroyPending_ = true;
    if (n.scene_) {
      n.scene_->StopRoutinesOf(&n);
      // All components of a node are disabled before the first gets OnDestroy, and a node's hooks
      // run before those of its children.
      for (auto& c : n.components_) {
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          c->OnDisable();
        }
      }
      for (auto& c : n.components_)
        if (c->awoken_) c->OnDestroy();
    }
    for (auto& ch : n.children_) hooks(*ch);
  };
  hooks(*this);
  std::unique_ptr<Node> self = DetachFromParent();
  // self going out of scope frees the subtree; a node owned elsewhere (a template) is only marked.
}

// Parents come before children. The child list is read after fn returns, so fn may add children
// but must not free the node it is given.
void Node::Visit(const std::function<void(Node&)>& fn) {
  fn(*this);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(fn);
}

// ---------------------------------------------------------------- Component

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

// Returns a reference, so a component without a node needs a string that outlives the call.
const std::string& Component::name() const {
  static const std::string empty;
  return node_ ? node_->name() : empty;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Recorded even when the node is inactive, hence before the return below.
  if (on && node_ && node_->scene_) node_->scene_->enabledSinceStarts_ = true;
  // Here only the flag changes; RefreshActiveInHierarchy reads it when the node becomes active.
  if (!node_ || !node_->scene_ || !node_->activeInHierarchy_) return;
  HookGuard guard(node_->scene_);
  if (on) {
    // A component disabled since its creation may not have been woken yet, and Awake must come
    // before OnEnable.
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    if (!enabledCalled_) {
      enabledCalled_ = true;
      OnEnable();
    }
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy_; }

}  // namespace eng
