/*
 * Scales its node up on pointer enter and back on exit, working from the scale saved in `Awake`,
 * so repeated enters don't add up.
 */
#include "table/cards/hover_behavior.h"

#include "platform/scene/node.h"

void HoverBehavior::Awake() {
  initialScale_ = GetNode().LocalScale();
}

void HoverBehavior::Disable() {
  GetNode().SetLocalScale(initialScale_);
}

void HoverBehavior::OnPointerEnter(const Engine::PointerEvent& /*event*/) {
  GetNode().SetLocalScale(initialScale_ * hoverScale);
}

void HoverBehavior::OnPointerExit(const Engine::PointerEvent& /*event*/) {
  GetNode().SetLocalScale(initialScale_);
}
