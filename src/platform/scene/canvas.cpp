/*
 * Fits a canvas to the window by writing a matrix and a size into its node, and keeps it listed
 * with the runtime while it is enabled.
 */
#include "platform/scene/canvas.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

namespace Engine {

void Canvas::SetReferenceResolution(Vec2 reference) {
  if (reference == reference_) return;
  reference_ = reference;
  Refresh();
}

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  GetNode().MarkChanged();
}

void Canvas::Refresh() {
  auto width = static_cast<float>(GetRuntime().WindowWidth());
  auto height = static_cast<float>(GetRuntime().WindowHeight());
  // A window or reference without area leaves the last fit in place, which also keeps the
  // divisions below from meeting a zero scale.
  if (reference_.x <= 0 || reference_.y <= 0 || width <= 0 || height <= 0) return;
  // The smaller ratio makes the whole reference fit: a 2560x1080 window with a 1920x1080 reference
  // gives min(1.33, 1) = 1 and a canvas of 2560x1080 units.
  scale_ = std::min(width / reference_.x, height / reference_.y);
  Node& node = GetNode();
  // The negative y scale turns the canvas's upward y into the window's downward y.
  Affine matrix = Affine::Scale({scale_, -scale_, 1});
  matrix.t = {width / 2, height / 2, 0};
  node.canvasMatrix_ = matrix;
  node.sizeDelta_ = {width / scale_, height / scale_};
  node.MarkChanged();
}

void Canvas::Awake() {
  Refresh();
}

void Canvas::OnEnable() {
  Refresh();
  GetRuntime().AddCanvas(*this);
}

void Canvas::OnDisable() {
  GetRuntime().RemoveCanvas(*this);
}

void Canvas::OnDestroy() {
  GetRuntime().RemoveCanvas(*this);
  // The matrix lives in the node, which can outlast this component, so it is withdrawn here.
  GetNode().canvasMatrix_.reset();
}

void CanvasGroup::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  GetNode().MarkChanged();
}

}  // namespace Engine
