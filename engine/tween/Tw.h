#pragma once
// Tween factories, named the way the game's code calls them. Each starts a tween in the target's
// scene (the current scene for value tweens) and returns its handle; durations are seconds, or
// units per second once the handle is made speed-based.
//
// A null target, or no scene to run in, logs an error and returns an empty handle.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace eng {

class Node;
class Object;

namespace Tw {

// ---- position
TweenHandle Move(Node* node, const Vec3& to, float duration);
TweenHandle LocalMove(Node* node, const Vec3& to, float duration);
TweenHandle MoveX(Node* node, float to, float duration);
TweenHandle MoveY(Node* node, float to, float duration);
TweenHandle MoveZ(Node* node, float to, float duration);
TweenHandle LocalMoveX(Node* node, float to, float duration);
TweenHandle LocalMoveY(Node* node, float to, float duration);
TweenHandle LocalMoveZ(Node* node, float to, float duration);

// ---- rotation
// To Euler angles, the shortest way round (relative: to the start's Euler angles plus these).
TweenHandle Rotate(Node* node, const Vec3& toEuler, float duration);
TweenHandle LocalRotate(Node* node, const Vec3& toEuler, float duration);
// Adds Euler degrees to the current angles; beyond 360 turns that many more times.
TweenHandle RotateBy(Node* node, const Vec3& byEuler, float duration);
TweenHandle LocalRotateBy(Node* node, const Vec3& byEuler, float duration);
// Turns +Z toward a world point (read where the node stands when the tween starts).
TweenHandle LookAt(Node* node, const Vec3& worldTarget, float duration);

// ---- scale (local)
TweenHandle Scale(Node* node, const Vec3& to, float duration);
TweenHandle Scale(Node* node, float to, float duration);

// ---- path: from where the node is, through every point, at constant speed along the curve.
// local: points are in the parent's space and the local position moves.
TweenHandle Path(Node* node, std::vector<Vec3> points, float duration, PathType type = PathType::Linear,
                 int subdivisionsPerSegment = 10, bool local = false);

// ---- any value. lifeTarget (may be null) ties the tween to an object: once that object is
// gone the tween stops without touching the value; killing by that object ends it.
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
               const Object* lifeTarget);
TweenHandle To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, const Vec2& to, float duration,
               const Object* lifeTarget);
TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& to, float duration,
               const Object* lifeTarget);
TweenHandle To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, const Vec4& to, float duration,
               const Object* lifeTarget);
// An alpha fade: the same as To over the alpha's getter and setter.
TweenHandle Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to, float duration,
                 const Object* target);

// ---- by target
// Ends every tween of the target; with complete, each jumps to its end and runs its completion.
int Kill(const Object* target, bool complete = false);
bool IsTweening(const Object* target);

}  // namespace Tw
}  // namespace eng
