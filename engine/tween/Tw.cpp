/*
 * Builds tweens and hands them to the manager of the target's scene. Each factory checks its
 * input, wraps the property in a getter and a setter or picks a node-specific tween class, and
 * passes the result to Launch. Nothing is read from the target at that point: Begin captures the
 * start value and works out the end when the tween starts, which is why relative mode and other
 * settings can still be chained onto the returned handle. From then on Apply computes each value
 * from the stored start, not from the previous frame, so rounding does not build up.
 */
#include "engine/tween/Tw.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenMgr.h"

namespace eng {
namespace {

// Progress outside [0, 1] extrapolates, which is how the Back eases overshoot: from 0 to 10 at p =
// 1.1 gives 11.
template <class T>
T Mix(const T& a, const T& b, float p) {
  // Exact at the ends: a + (b - a) * 1 need not equal b in floating point.
  if (p == 0.f) return a;
  if (p == 1.f) return b;
  return a + (b - a) * p;
}

// Together with the vector overload below, this lets ValueTween measure scalars and vectors
// through one call.
float Magnitude(float v) { return std::fabs(v); }
template <class V>
float Magnitude(const V& v) {
  return glm::length(v);
}

// Any value with + - and * float: positions, scales, alphas, colours.
template <class T>
class ValueTween final : public Tween {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, const T& to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}

 protected:
  // Runs once per tween, so every loop covers the same range. Starting at 2 with a target of 5,
  // the end is 5, or 7 when relative.
  void Begin() override {
    from_ = get_();
    end_ = relative() ? from_ + to_ : to_;
  }
  float Distance() const override { return Magnitude(end_ - from_); }
  void Apply(float p) override { set_(Mix(from_, end_, p)); }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T to_, from_{}, end_{};
};

// Works out a turn's end rotation from its start rotation when the tween starts.
using EndRotation = InlineFunction<Quat(const Quat& from, bool relative)>;

// A turn to a rotation, the shortest way.
class QuatTween final : public Tween {
 public:
  QuatTween(std::function<Quat()> get, std::function<void(const Quat&)> set, EndRotation endOf)
      : get_(std::move(get)), set_(std::move(set)), endOf_(std::move(endOf)) {}

 protected:
  // The end depends on the rotation found now, so endOf_ is kept as a function until this point
  // instead of a finished rotation being passed in.
  void Begin() override {
    from_ = get_();
    end_ = endOf_(from_, relative());
  }
  float Distance() const override { return QuatAngle(from_, end_); }
  // Both ends bypass slerp so that the stored rotations are set exactly.
  void Apply(float p) override {
    if (p == 1.f)
      set_(end_);
    else if (p == 0.f)
      set_(from_);
    else
      set_(glm::slerp(from_, end_, p));  // glm takes the short way round
  }

 private:
  std::function<Quat()> get_;
  std::function<void(const Quat&)> set_;
  EndRotation endOf_;
  Quat from_{1.f, 0.f, 0.f, 0.f}, end_{1.f, 0.f, 0.f, 0.f};
};

// Euler angles added to the current ones and interpolated as angles, so that a turn of 1170
// degrees really goes round three times and a quarter.
class EulerAddTween final : public Tween {
 public:
  EulerAddTween(Node* node, bool local, const Vec3& by) : node_(node), local_(local), by_(by) {}

 protected:
  // The angles are read once and kept. Reading them back from the node each frame could return an
  // equivalent but different triple and break the count of turns. The relative setting is not
  // consulted, since the angles are added in either case.
  void Begin() override { from_ = local_ ? node_->localEulerAngles() : node_->eulerAngles(); }
  // Measures the whole turn, not the net change: 1170 degrees about one axis at a speed of 90
  // takes 13 seconds.
  float Distance() const override { return glm::length(by_); }
  void Apply(float p) override {
    Vec3 e = from_ + by_ * p;
    if (local_)
      node_->SetLocalEulerAngles(e);
    else
      node_->SetEulerAngles(e);
  }

 private:
  Node* node_;
  bool local_;
  Vec3 by_, from_{0.f};
};

// Moves a node along a curve that starts wherever the node is when the tween begins, optionally
// turning it to face along the curve.
class PathTween final : public Tween {
 public:
  PathTween(Node* node, std::vector<Vec3> points, PathType type, int subdivisions, bool local)
      : node_(node), points_(std::move(points)), type_(type), subdivisions_(subdivisions), local_(local) {}

  bool SetLookAhead(float fraction) override {
    // Finite values are forced into range, so 0 or a negative fraction still looks ahead by
    // 0.0001. Only NaN or infinity turns looking ahead off, through the -1 that Apply tests for.
    lookAhead_ = std::isfinite(fraction) ? std::clamp(fraction, 0.0001f, 1.f) : -1.f;
    return true;
  }

 protected:
  // The node's own position becomes the first point. With relative set, each point is an offset
  // from that start, not from the point before it: start 10 with points 1 and 3 visits 11 and 13.
  void Begin() override {
    Vec3 start = local_ ? node_->localPosition() : node_->position();
    std::vector<Vec3> all;
    all.reserve(points_.size() + 1);
    all.push_back(start);
    for (const Vec3& p : points_) all.push_back(relative() ? start + p : p);
    path_ = TweenPath(std::move(all), type_, subdivisions_);
  }
  float Distance() const override { return path_.Length(); }
  void Apply(float p) override {
    // The overshooting eases have nowhere to go beyond the ends of a path.
    float f = std::clamp(p, 0.f, 1.f);
    Vec3 here = path_.PointAtFraction(f);
    if (local_)
      node_->SetLocalPosition(here);
    else
      node_->SetPosition(here);
    if (lookAhead_ > 0.f) Orient(f, here);
  }

 private:
  // SetRotation takes a world rotation, so points in the parent's space must be converted before a
  // direction is taken from them. Without a parent the two spaces coincide.
  Vec3 ToWorld(const Vec3& p) const { return local_ && node_->parent() ? node_->parent()->TransformPoint(p) : p; }
  // Looks from the current point to one lookAhead_ further on, capped at the end of the path. With
  // a look-ahead of 0.1, f = 0.95 looks at the end point itself. At f = 1 both points coincide, so
  // the direction is taken from 0.9 to 1 instead.
  void Orient(float f, const Vec3& here) {
    Vec3 ahead = path_.PointAtFraction(std::min(1.f, f + lookAhead_));
    Vec3 from = here;
    if (Distance3(ahead, here) < 1e-5f) {
      // At the very end: keep facing along the last stretch.
      from = path_.PointAtFraction(std::max(0.f, f - lookAhead_));
      ahead = here;
      // Nothing to face along, as on a path without length: the rotation is left alone rather than
      // built from a zero direction.
      if (Distance3(ahead, from) < 1e-5f) return;
    }
    Vec3 dir = ToWorld(ahead) - ToWorld(from);
    node_->SetRotation(LookRotation(dir));
  }
  static float Distance3(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

  Node* node_;
  std::vector<Vec3> points_;
  PathType type_;
  int subdivisions_;
  bool local_;
  float lookAhead_ = -1.f;
  TweenPath path_;
};

// A node or component that is not in a scene, a null target and any other kind of object all fall
// back to the current scene.
Scene* SceneOf(const Object* target) {
  if (auto* n = dynamic_cast<const Node*>(target))
    if (n->scene()) return n->scene();
  if (auto* c = dynamic_cast<const Component*>(target))
    if (c->node() && c->node()->scene()) return c->node()->scene();
  return Scene::Current();
}

// Tweens come and go many times a second: their storage is recycled.
template <class T, class... Args>
std::shared_ptr<T> MakeTween(Args&&... args) {
  // The tween and its reference counts share one block, so that block goes back to the allocator
  // only after the last weak TweenHandle is gone too.
  return std::allocate_shared<T>(SmallBlockAllocator<T>(), std::forward<Args>(args)...);
}

// The common last step of every factory. Target and duration are set before the manager receives
// the tween; what is only used for the log message. A null target is allowed here and means that
// no object's life limits the tween.
TweenHandle Launch(const char* what, std::shared_ptr<Tween> tween, const Object* target, float duration) {
  TweenMgr* mgr = TweenMgr::For(SceneOf(target));
  if (!mgr) {
    Log::Error(std::string("Tw.") + what + ": no scene to run the tween in");
    return {};
  }
  tween->SetTarget(target);
  tween->SetDuration(duration);
  return mgr->Add(std::move(tween));
}

// Factories call this before they create a tween, because the tween classes and closures use the
// node without checking it.
bool CheckNode(const char* what, const Node* node) {
  if (node) return true;
  Log::Error(std::string("Tw.") + what + ": the target is null");
  return false;
}

// The closures hold a bare node pointer. Passing the same node as target is what guards them:
// Advance and Complete check that the target is alive before they reach the getter or setter.
template <class T>
TweenHandle NodeValue(const char* what, Node* node, std::function<T()> get, std::function<void(T)> set, const T& to,
                      float duration) {
  if (!CheckNode(what, node)) return {};
  return Launch(what, MakeTween<ValueTween<T>>(std::move(get), std::move(set), to), node, duration);
}

// Tweens one component, with axis 0, 1 or 2 for x, y or z.
TweenHandle Axis(const char* what, Node* node, int axis, bool local, float to, float duration) {
  if (!CheckNode(what, node)) return {};
  std::function<float()> get = [node, axis, local] { return (local ? node->localPosition() : node->position())[axis]; };
  std::function<void(float)> set = [node, axis, local](float v) {
    // The position is read again on every write and only one component replaced, so MoveX and
    // MoveY can run on the same node together without undoing each other.
    Vec3 p = local ? node->localPosition() : node->position();
    p[axis] = v;
    if (local)
      node->SetLocalPosition(p);
    else
      node->SetPosition(p);
  };
  return NodeValue<float>(what, node, std::move(get), std::move(set), to, duration);
}

// Shared by the turns that take the short way round. The local flag must pick the same space for
// reading and writing, and endOf has to return its rotation in that space.
TweenHandle Turn(const char* what, Node* node, bool local, EndRotation endOf, float duration) {
  if (!CheckNode(what, node)) return {};
  std::function<Quat()> get = [node, local] { return local ? node->localRotation() : node->rotation(); };
  std::function<void(const Quat&)> set = [node, local](const Quat& q) {
    if (local)
      node->SetLocalRotation(q);
    else
      node->SetRotation(q);
  };
  return Launch(what, MakeTween<QuatTween>(std::move(get), std::move(set), std::move(endOf)), node, duration);
}

template <class T>
TweenHandle Value(const char* what, std::function<T()> get, std::function<void(T)> set, const T& to, float duration,
                  const Object* target) {
  // An empty std::function throws when called, so it is refused here instead of failing later
  // inside the scene's update.
  if (!get || !set) {
    Log::Error(std::string("Tw.") + what + ": getter and setter are both needed");
    return {};
  }
  return Launch(what, MakeTween<ValueTween<T>>(std::move(get), std::move(set), to), target, duration);
}

}  // namespace

namespace Tw {

TweenHandle Move(Node* node, const Vec3& to, float duration) {
  // T is named explicitly because it cannot be deduced from a lambda passed as a std::function.
  return NodeValue<Vec3>(
      "Move", node, [node] { return node->position(); }, [node](Vec3 p) { node->SetPosition(p); }, to, duration);
}

TweenHandle LocalMove(Node* node, const Vec3& to, float duration) {
  return NodeValue<Vec3>(
      "LocalMove", node, [node] { return node->localPosition(); }, [node](Vec3 p) { node->SetLocalPosition(p); }, to,
      duration);
}

TweenHandle MoveX(Node* node, float to, float duration) { return Axis("MoveX", node, 0, false, to, duration); }
TweenHandle MoveY(Node* node, float to, float duration) { return Axis("MoveY", node, 1, false, to, duration); }
TweenHandle MoveZ(Node* node, float to, float duration) { return Axis("MoveZ", node, 2, false, to, duration); }
TweenHandle LocalMoveX(Node* node, float to, float duration) { return Axis("LocalMoveX", node, 0, true, to, duration); }
TweenHandle LocalMoveY(Node* node, float to, float duration) { return Axis("LocalMoveY", node, 1, true, to, duration); }
TweenHandle LocalMoveZ(Node* node, float to, float duration) { return Axis("LocalMoveZ", node, 2, true, to, duration); }

namespace {
// Captures the angles by value, since the returned function outlives the argument. The sum is
// turned into a rotation, so whole turns are lost: a yaw of 30 plus a relative 270 ends at 300,
// and the tween gets there by going back 90. RotateBy keeps the full turn.
EndRotation ToEuler(const Vec3& e) {
  return [e](const Quat& from, bool relative) { return QuatFromEuler(relative ? EulerFromQuat(from) + e : e); };
}
}  // namespace

TweenHandle Rotate(Node* node, const Vec3& toEuler, float duration) {
  return Turn("Rotate", node, false, ToEuler(toEuler), duration);
}

TweenHandle LocalRotate(Node* node, const Vec3& toEuler, float duration) {
  return Turn("LocalRotate", node, true, ToEuler(toEuler), duration);
}

TweenHandle RotateBy(Node* node, const Vec3& byEuler, float duration) {
  if (!CheckNode("RotateBy", node)) return {};
  // Uses the angle-adding tween rather than Turn, whose interpolation between two rotations cannot
  // go past half a turn.
  return Launch("RotateBy", MakeTween<EulerAddTween>(node, false, byEuler), node, duration);
}

TweenHandle LocalRotateBy(Node* node, const Vec3& byEuler, float duration) {
  if (!CheckNode("LocalRotateBy", node)) return {};
  return Launch("LocalRotateBy", MakeTween<EulerAddTween>(node, true, byEuler), node, duration);
}

TweenHandle LookAt(Node* node, const Vec3& worldTarget, float duration) {
  if (!CheckNode("LookAt", node)) return {};
  // The direction is worked out once, at the start; later movement of the node does not change it.
  // A node standing on the target point has no direction to face and keeps its rotation. The
  // relative flag has no meaning here and is ignored.
  auto endOf = [node, worldTarget](const Quat& from, bool) {
    Vec3 dir = worldTarget - node->position();
    return glm::length(dir) < 1e-7f ? from : LookRotation(dir);
  };
  return Turn("LookAt", node, false, std::move(endOf), duration);
}

TweenHandle Scale(Node* node, const Vec3& to, float duration) {
  return NodeValue<Vec3>(
      "Scale", node, [node] { return node->localScale(); }, [node](Vec3 s) { node->SetLocalScale(s); }, to, duration);
}

TweenHandle Scale(Node* node, float to, float duration) { return Scale(node, Vec3(to), duration); }

TweenHandle Path(Node* node, std::vector<Vec3> points, float duration, PathType type, int subdivisionsPerSegment,
                 bool local) {
  if (!CheckNode("Path", node)) return {};
  // Only a warning: the tween is still launched, so a handle comes back and its callbacks can run.
  if (points.empty()) Log::Warning("Tw.Path: no points: the node stays where it is");
  return Launch("Path", MakeTween<PathTween>(node, std::move(points), type, subdivisionsPerSegment, local), node,
                duration);
}

TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
               const Object* lifeTarget) {
  // The four overloads differ only in value type; Value does the checking for all of them.
  return Value<float>("To", std::move(getter), std::move(setter), to, duration, lifeTarget);
}

TweenHandle To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, const Vec2& to, float duration,
               const Object* lifeTarget) {
  return Value<Vec2>("To", std::move(getter), std::move(setter), to, duration, lifeTarget);
}

TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& to, float duration,
               const Object* lifeTarget) {
  return Value<Vec3>("To", std::move(getter), std::move(setter), to, duration, lifeTarget);
}

TweenHandle To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, const Vec4& to, float duration,
               const Object* lifeTarget) {
  return Value<Vec4>("To", std::move(getter), std::move(setter), to, duration, lifeTarget);
}

TweenHandle Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to, float duration,
                 const Object* target) {
  return Value<float>("Fade", std::move(getAlpha), std::move(setAlpha), to, duration, target);
}

int Kill(const Object* target, bool complete) { return TweenMgr::Kill(target, complete); }
bool IsTweening(const Object* target) { return TweenMgr::IsTweening(target); }

}  // namespace Tw
}  // namespace eng
