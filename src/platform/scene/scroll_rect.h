#pragma once

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/pointer.h"

namespace Engine {

class Node;

// Scrolls a content node inside its own node, the viewport, which should carry a RectMask: it
// follows drags, glides on with inertia after a release, follows the mouse wheel, and keeps the
// content covering the viewport. The content must be a direct child of the
// viewport, unrotated and unscaled.
class ScrollRect : public Component, public PointerHandler {
 public:
  Node* Content() const { return content_.Get(); }
  void SetContent(Node* content) { content_ = content; }
  Node& Viewport() const { return GetNode(); }

  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 60;     // units per wheel step

  // Units per second.
  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 velocity) { velocity_ = velocity; }

  // 0 at the left (bottom), 1 at the right (top); 0 when the content fits.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);

  Event<Vec2> ValueChanged;  // the normalised position
  Event<const PointerEvent&> DragBegan;
  Event<const PointerEvent&> DragEnded;

  std::uint32_t HandledPointerEvents() const override {
    return kBeginDrag | kDrag | kEndDrag | kScroll;
  }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // The content's allowed positions along each axis.
  void Limits(Vec2& low, Vec2& high) const;
  Vec2 Clamp(Vec2 position) const;
  void MoveContent(Vec2 position);

  Handle<Node> content_;
  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 previousPosition_;
};

}  // namespace Engine
