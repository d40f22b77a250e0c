/*
 * Animates position, rotation and x scale of nodes from a shared list. Each starter takes the
 * node's present value as its origin and goes through Add, which leaves at most one entry per node
 * and kind. Advance eases the entries towards their targets, writes through Apply, and drops those
 * that are finished or whose node is gone.
 */
#include "platform/scene/tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace Engine {

float Tweens::EaseOutExpo(float t) {
  // The formula reaches only about 0.999 at 1, so this makes a tween land on its target.
  if (t >= 1) return 1;
  if (t <= 0) return 0;
  return 1 - std::pow(2.0f, -10 * t);
}

void Tweens::Add(Node& node, Kind kind, Vec3 from, Vec3 to, float seconds) {
  std::erase_if(tweens_, [&](const Tween& t) { return t.kind == kind && t.node.Get() == &node; });
  // The older tween is already removed and cannot overwrite this value. Returning here also keeps
  // zero durations out of the division in Advance.
  if (seconds <= 0) {
    Apply(node, kind, to);
    return;
  }
  tweens_.push_back({Handle<Node>(node), kind, from, to, 0, seconds});
}

void Tweens::MoveLocal(Node& node, Vec3 target, float seconds) {
  Add(node, Kind::Move, node.LocalPosition(), target, seconds);
}

void Tweens::RotateTo(Node& node, Vec3 eulerDegrees, float seconds) {
  Add(node, Kind::Rotate, node.LocalRotation(), eulerDegrees, seconds);
}

void Tweens::ScaleX(Node& node, float target, float seconds) {
  Vec3 scale = node.LocalScale();
  Add(node, Kind::ScaleX, scale, {target, scale.y, scale.z}, seconds);
}

void Tweens::Stop(const Node& node) {
  std::erase_if(tweens_, [&](const Tween& t) { return t.node.Get() == &node; });
}

bool Tweens::IsTweening(const Node& node) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return t.node.Get() == &node; });
}

void Tweens::Apply(Node& node, Kind kind, Vec3 value) {
  switch (kind) {
    case Kind::Move:
      node.SetLocalPosition(value);
      break;
    case Kind::Rotate:
      node.SetLocalRotation(value);
      break;
    case Kind::ScaleX: {
      // y and z are read afresh, so changes made to them during the tween survive.
      Vec3 scale = node.LocalScale();
      node.SetLocalScale({value.x, scale.y, scale.z});
      break;
    }
  }
}

void Tweens::Advance(float deltaSeconds) {
  // Applying a value never starts or stops tweens, so the list is stable while it is walked.
  for (auto& tween : tweens_) {
    Node* node = tween.node.Get();
    if (!node || node->IsDestroying()) {
      // A negative duration marks the entry for the erase below, as erasing here would upset the
      // loop.
      tween.duration = -1;
      continue;
    }
    tween.elapsed += deltaSeconds;
    float p = EaseOutExpo(std::min(tween.elapsed / tween.duration, 1.0f));
    Apply(*node, tween.kind, tween.from + (tween.to - tween.from) * p);
    if (tween.elapsed >= tween.duration) tween.duration = -1;
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.duration < 0; });
}

}  // namespace Engine
