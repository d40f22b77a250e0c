/*
 * Moves a content node within limits worked out afresh from the two rectangles. Drags, the wheel,
 * gliding and the normalised setters all end in MoveContent, which clamps, respects the axis
 * switches and raises ValueChanged. OnBeginDrag records the start, OnDrag places the content
 * relative to it, and Update measures a velocity meanwhile, then glides with it once dragging_ is
 * cleared.
 */
#include "platform/scene/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

namespace Engine {

void ScrollRect::Limits(Vec2& low, Vec2& high) const {
  Node* content = Content();
  low = high = {};
  if (!content) return;
  Rect view = Viewport().LocalRect();
  Rect own = content->LocalRect();
  // Content position p puts the content's left edge at p + own.x; it must cover the view, or
  // keep its left (bottom) edge on the view's when it is smaller.
  auto axis = [](float viewMin, float viewSize, float ownMin, float ownSize, float& lo, float& hi) {
    hi = viewMin - ownMin;
    // A view from 0 to 100 and content from 0 to 300 give hi 0 and lo -200. Smaller content gets
    // lo equal to hi, so lo stays within the order that std::clamp requires.
    lo = ownSize > viewSize ? viewMin + viewSize - ownSize - ownMin : hi;
  };
  axis(view.x, view.width, own.x, own.width, low.x, high.x);
  axis(view.y, view.height, own.y, own.height, low.y, high.y);
}

Vec2 ScrollRect::Clamp(Vec2 position) const {
  Vec2 low, high;
  Limits(low, high);
  return {std::clamp(position.x, low.x, high.x), std::clamp(position.y, low.y, high.y)};
}

void ScrollRect::MoveContent(Vec2 position) {
  Node* content = Content();
  if (!content) return;
  Vec3 current = content->LocalPosition();
  Vec2 target = Clamp(position);
  // A switched-off axis keeps its present coordinate, even one outside the limits.
  if (!horizontal) target.x = current.x;
  if (!vertical) target.y = current.y;
  // Pushing against an edge changes nothing, so it raises no event.
  if (target == current.XY()) return;
  content->SetLocalPosition({target.x, target.y, current.z});
  ValueChanged.Raise(NormalizedPosition());
}

Vec2 ScrollRect::NormalizedPosition() const {
  Node* content = Content();
  if (!content) return {};
  Vec2 low, high;
  Limits(low, high);
  Vec2 p = content->LocalPosition().XY();
  // Content moves left as the view moves right, hence the distance from hi: with limits -200 and
  // 0, position -50 gives 0.25. The test also avoids dividing by zero.
  auto axis = [](float lo, float hi, float v) { return hi > lo ? (hi - v) / (hi - lo) : 0.0f; };
  return {axis(low.x, high.x, p.x), axis(low.y, high.y, p.y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Vec2 low, high;
  Limits(low, high);
  position = {std::clamp(position.x, 0.0f, 1.0f), std::clamp(position.y, 0.0f, 1.0f)};
  MoveContent({high.x - (high.x - low.x) * position.x, high.y - (high.y - low.y) * position.y});
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedPosition({x, NormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  Node* content = Content();
  // From where the pointer went down, so that the content keeps under the finger.
  auto local = Viewport().ScreenToLocal(event.pressPosition);
  if (!content || !local) return;
  dragging_ = true;
  velocity_ = {};
  pointerStart_ = *local;
  contentStart_ = content->LocalPosition().XY();
  // Starts the speed measurement here, so the first Update sees no jump from an earlier drag.
  previousPosition_ = contentStart_;
  DragBegan.Raise(event);
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  if (!dragging_) return;
  auto local = Viewport().ScreenToLocal(event.position);
  if (!local) return;
  // Measured from the start rather than added up per event: after overshooting an edge, the
  // content stays put until the pointer comes back into range.
  MoveContent(contentStart_ + (*local - pointerStart_));
}

void ScrollRect::OnEndDrag(const PointerEvent& event) {
  if (!dragging_) return;
  // velocity_ is kept, and Update glides on with it.
  dragging_ = false;
  DragEnded.Raise(event);
}

void ScrollRect::OnScroll(const PointerEvent& event) {
  Node* content = Content();
  if (!content) return;
  // Turning the wheel towards the user shows what lies further down, or further right in a
  // carousel that scrolls sideways only.
  Vec2 delta{0, -event.scrollDelta};
  if (horizontal && !vertical) delta = {event.scrollDelta, 0};
  velocity_ = {};
  MoveContent(content->LocalPosition().XY() + delta * scrollSensitivity);
}

void ScrollRect::OnDisable() {
  // A drag under way ends here without DragEnded, since OnEndDrag then returns early.
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::Update() {
  Node* content = Content();
  float dt = Time().deltaTime;
  if (!content || dt <= 0) return;
  Vec2 position = content->LocalPosition().XY();
  if (dragging_) {
    // Follow the drag's speed, smoothed over a few frames.
    Vec2 speed = (position - previousPosition_) / dt;
    // At 60 frames a second k is about 0.17; the cap stops frames over 0.1 s from overshooting.
    // Holding still before release lets the velocity fade.
    float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (speed - velocity_) * k;
    previousPosition_ = position;
    return;
  }
  if (!inertia || (velocity_.x == 0 && velocity_.y == 0)) {
    velocity_ = {};
    return;
  }
  // The power makes the decay independent of frame rate: two half-second steps keep 0.367 each,
  // together 0.135.
  float keep = std::pow(decelerationRate, dt);
  velocity_ = velocity_ * keep;
  if (std::abs(velocity_.x) < 1) velocity_.x = 0;
  if (std::abs(velocity_.y) < 1) velocity_.y = 0;
  Vec2 wanted = position + velocity_ * dt;
  Vec2 clamped = Clamp(wanted);
  if (clamped.x != wanted.x) velocity_.x = 0;  // stopped at an edge
  if (clamped.y != wanted.y) velocity_.y = 0;
  MoveContent(wanted);
}

}  // namespace Engine
