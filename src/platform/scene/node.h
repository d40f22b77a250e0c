#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"

namespace Engine {

class Runtime;

// An object of the scene tree. Its parent owns it; it owns its children and components. Every node
// is also a layout rectangle with y up (anchors, pivot, anchored position, size delta), placed by
// its local position, rotation (Euler degrees: about z for turning, about y for the card flip) and
// scale. Children are drawn in order, the first child first.
class Node : public Trackable {
 public:
  Node(Runtime& runtime, std::string name);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node() override;

  Runtime& GetRuntime() const { return *runtime_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "Parent/Child/Node" from the scene's top.
  std::string Path() const;

  // --- The tree ---

  // A new active child, last in draw order.
  Node& AddChild(std::string name);
  // A new child built by `build(Node&)` before any of its components wakes: Awake and OnEnable run
  // when the build is done, in the order the components were added, so that a template can set
  // every field first.
  template <typename Build>
  Node& AddChild(std::string name, Build&& build);

  Node* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node& Child(std::size_t index) const { return *children_[index]; }
  std::span<const std::unique_ptr<Node>> Children() const { return children_; }

  // Moves the node under another parent, last in draw order, keeping either its local placement
  // or where it appears (world position, and rotation and scale as far as they compose).
  void SetParent(Node& parent, bool keepWorldPlacement);
  bool IsDescendantOf(const Node& ancestor) const;

  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Destroys the node and everything below it at the end of the frame. From now on it is neither
  // updated, drawn nor hit.
  void Destroy();
  bool IsDestroying() const;  // this node or an ancestor is to be destroyed

  // --- Active flags ---

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // --- Components ---

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // This node first, then its descendants depth first; inactive ones only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  std::span<const std::unique_ptr<Component>> Components() const { return components_; }

  // --- Search ---

  // A direct child by name.
  Node* FindChild(std::string_view name) const;
  // A descendant by a path of names relative to this node ("Panel/Ok").
  Node* Find(std::string_view path) const;
  // The first descendant with this name, depth first.
  Node* FindDescendant(std::string_view name) const;

  // --- Layout ---

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 pivot);
  void SetAnchoredPosition(Vec2 position);
  void SetSizeDelta(Vec2 sizeDelta);
  // Stretches the node over its parent, inset by the given margins, with its pivot centred.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The rectangle's size (from the parent's size, the anchors and the size delta) and the
  // rectangle in the node's own space, relative to its pivot.
  Vec2 Size() const;
  void SetSize(Vec2 size);  // keeps the anchors
  Rect LocalRect() const;

  // Position relative to the parent's pivot, z included.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 position);
  Vec3 LocalRotation() const { return rotation_; }
  void SetLocalRotation(Vec3 eulerDegrees);
  Vec3 LocalScale() const { return scale_; }
  void SetLocalScale(Vec3 scale);

  Affine LocalMatrix() const;
  // From the node's space to window pixels (y down) when it lies under a canvas, else to the space
  // of its top ancestor.
  Affine WorldMatrix() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 position);
  // Rotations and scales composed down the tree (exact for turns about one axis and for scales
  // along the axes).
  Vec3 WorldRotation() const;
  void SetWorldRotation(Vec3 eulerDegrees);
  Vec3 WorldScale() const;

  // A window point (pixels) in this node's space; none when the node is seen edge-on.
  std::optional<Vec2> ScreenToLocal(Vec2 pixel) const;
  // The centre of the node's rectangle in window pixels.
  Vec2 ScreenCenter() const;
  // The rectangle's four corners in window pixels: lower left, upper left, upper right, lower
  // right of the layout rectangle.
  std::array<Vec2, 4> ScreenCorners() const;

  // --- Animation flags ---

  // Named boolean flags that animation components read ("Present", "Active", ...).
  void SetFlag(std::string_view name, bool value);
  bool Flag(std::string_view name) const;

  // Marks something visible as changed, so that the next frame is drawn.
  void MarkChanged() const;

 private:
  friend class Runtime;
  friend class Component;
  friend class Canvas;

  Vec2 AnchorReference() const;
  Component& Attach(std::unique_ptr<Component> component);
  std::unique_ptr<Node> DetachChild(Node& child);
  void SyncSubtree();
  template <typename F>
  void VisitComponents(bool includeInactive, F&& visit) const;
  // Every component below, whatever its state.
  void CollectAll(std::vector<Component*>& out) const;

  Runtime* runtime_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
  float z_ = 0;
  Vec3 rotation_;
  Vec3 scale_{1, 1, 1};

  // Set by a canvas on its own node: the scale from canvas units to window pixels.
  std::optional<Affine> canvasMatrix_;

  std::vector<std::pair<std::string, bool>> flags_;
};

// Holds Awake and OnEnable back while a template is built.
class HookHold {
 public:
  explicit HookHold(Runtime& runtime);
  HookHold(const HookHold&) = delete;
  HookHold& operator=(const HookHold&) = delete;
  ~HookHold();

 private:
  Runtime& runtime_;
};

template <typename Build>
Node& Node::AddChild(std::string name, Build&& build) {
  HookHold hold(*runtime_);
  Node& child = AddChild(std::move(name));
  std::forward<Build>(build)(child);
  return child;
}

template <typename T, typename... Args>
T& Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& result = *component;
  Attach(std::move(component));
  return result;
}

template <typename T>
T* Node::GetComponent() const {
  for (const auto& component : components_) {
    if (component->IsDestroying()) continue;
    if (auto* found = dynamic_cast<T*>(component.get())) return found;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> Node::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (component->IsDestroying()) continue;
    if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
  }
  return found;
}

template <typename F>
void Node::VisitComponents(bool includeInactive, F&& visit) const {
  if (destroyRequested_) return;
  if (!includeInactive && !activeSelf_) return;
  for (const auto& component : components_) {
    if (!component->IsDestroying() && !visit(*component)) return;
  }
  for (const auto& child : children_) child->VisitComponents(includeInactive, visit);
}

template <typename T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  T* found = nullptr;
  VisitComponents(includeInactive, [&found](Component& component) {
    if (!found) found = dynamic_cast<T*>(&component);
    return true;
  });
  return found;
}

template <typename T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !ActiveInHierarchy()) return found;
  VisitComponents(includeInactive, [&found](Component& component) {
    if (auto* match = dynamic_cast<T*>(&component)) found.push_back(match);
    return true;
  });
  return found;
}

template <typename T>
T* Node::GetComponentInParent() const {
  for (const Node* node = this; node; node = node->parent_) {
    if (T* found = node->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace Engine
