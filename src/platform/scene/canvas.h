#pragma once

#include "platform/scene/component.h"
#include "platform/scene/geometry.h"

namespace Engine {

// The root of a drawn interface tree. Its units fit the window in "expand" fashion: the
// reference resolution always fits, and the canvas grows along the window's longer side. Its
// origin is the window's centre, y up. Canvases are drawn by sorting order, then in scene order.
class Canvas : public Component {
 public:
  static constexpr Vec2 kDefaultReference{1920, 1080};

  Vec2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(Vec2 reference);
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  // Window pixels per canvas unit.
  float ScaleFactor() const { return scale_; }

  // Fits the canvas to the window; the runtime calls it when the window's size changes.
  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Vec2 reference_ = kDefaultReference;
  int sortingOrder_ = 0;
  float scale_ = 1;
};

// Group settings for a subtree: its alpha multiplies down the tree; it can make the subtree's
// controls not interactable, or let the pointer pass through it.
class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

// Clips what is drawn below its node to the node's rectangle (as seen on screen, axis-aligned),
// and keeps the pointer from hitting what lies outside.
class RectMask : public Component {};

}  // namespace Engine
