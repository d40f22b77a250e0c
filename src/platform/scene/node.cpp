/*
 * Implements the scene tree: ownership and order of nodes, active and destroy flags, searches and
 * layout. Placement is not cached; sizes and matrices are computed up the parent chain on each
 * call, so setters only store a value and request a redraw. A node with `canvasMatrix_` ends those
 * upward walks and is the origin for what lies below it. Changes that affect whether components
 * run go through `Component::Sync`, at once or, while a `HookHold` is alive, through the runtime's
 * queue.
 */
#include "platform/scene/node.h"

#include <algorithm>

#include "platform/scene/runtime.h"

namespace Engine {

Node::Node(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Node::~Node() {
  // Children first, then components, each in reverse order of creation.
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
}

// The top node's name is left out of the paths below it: "Ok" under "Panel" under the top gives
// "Panel/Ok". The top itself returns its own name.
std::string Node::Path() const {
  if (!parent_ || !parent_->parent_) return name_;
  return parent_->Path() + "/" + name_;
}

// The returned reference stays valid when `children_` grows, because the vector holds pointers to
// the nodes.
Node& Node::AddChild(std::string name) {
  auto child = std::make_unique<Node>(*runtime_, std::move(name));
  child->parent_ = this;
  children_.push_back(std::move(child));
  MarkChanged();
  return *children_.back();
}

// Ownership passes to the caller, so dropping the result destroys the node. Null when `child` is
// not a direct child.
std::unique_ptr<Node> Node::DetachChild(Node& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

// The walk starts at the parent, so a node is not its own descendant; callers that want to include
// it compare separately.
bool Node::IsDescendantOf(const Node& ancestor) const {
  for (const Node* node = parent_; node; node = node->parent_) {
    if (node == &ancestor) return true;
  }
  return false;
}

void Node::SetParent(Node& parent, bool keepWorldPlacement) {
  // Moving a node under itself or its own descendant would make a cycle of owners. A node without
  // a parent is refused too, as there is no owner to take it from.
  if (&parent == parent_ || &parent == this || parent.IsDescendantOf(*this) || !parent_) return;
  // Read before the detach, since these values are computed through the old parent.
  Vec3 worldPosition, worldRotation, worldScale;
  if (keepWorldPlacement) {
    worldPosition = WorldPosition();
    worldRotation = WorldRotation();
    worldScale = WorldScale();
  }
  bool wasActive = ActiveInHierarchy();
  std::unique_ptr<Node> self = parent_->DetachChild(*this);
  parent_ = &parent;
  parent.children_.push_back(std::move(self));
  if (keepWorldPlacement) {
    Vec3 parentRotation = parent.WorldRotation();
    Vec3 parentScale = parent.WorldScale();
    // A parent scale of 0 cannot be divided out; the world value is then used as it is.
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    rotation_ = worldRotation - parentRotation;
    scale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
              divide(worldScale.z, parentScale.z)};
    SetWorldPosition(worldPosition);
  }
  MarkChanged();
  // Components need a sync only when the move changed the effective state, as from an active
  // parent to an inactive one.
  if (wasActive != ActiveInHierarchy()) SyncSubtree();
}

std::size_t Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::size_t current = SiblingIndex();
  // Too large an index means last. The index is the final place: in A, B, C, D, moving A to 2
  // gives B, C, A, D.
  index = std::min(index, siblings.size() - 1);
  if (index == current) return;
  std::unique_ptr<Node> self = std::move(siblings[current]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
  MarkChanged();
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size() - 1);
}

void Node::Destroy() {
  if (destroyRequested_) return;
  // Nothing below runs again: its sequences end now, its hooks at the end of the frame. The visit
  // comes first, as it skips what is already being destroyed.
  VisitComponents(true, [this](Component& component) {
    runtime_->GetRoutines().StopAll(&component);
    return true;
  });
  // Only this node is flagged; `IsDestroying` finds the flag from below by walking up.
  destroyRequested_ = true;
  MarkChanged();
  runtime_->RequestDestroy(*this);
}

bool Node::IsDestroying() const {
  for (const Node* node = this; node; node = node->parent_) {
    if (node->destroyRequested_) return true;
  }
  return false;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* node = this; node; node = node->parent_) {
    if (!node->activeSelf_) return false;
  }
  return true;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent nothing changes in effect, so the flag is only stored and counts once
  // the ancestors become active.
  bool parentActive = !parent_ || parent_->ActiveInHierarchy();
  activeSelf_ = active;
  MarkChanged();
  if (parentActive) SyncSubtree();
}

void Node::SyncSubtree() {
  if (runtime_->holdDepth_ > 0) {
    runtime_->QueueSync(*this);
    return;
  }
  // Hooks may change the tree: collect first, then bring each component in line.
  std::vector<Handle<Component>> components;
  // Inactive nodes are included because after a deactivation they are the very ones that must be
  // brought in line.
  VisitComponents(true, [&components](Component& component) {
    components.emplace_back(&component);
    return true;
  });
  for (auto& handle : components) {
    // Null when an earlier hook has already destroyed this component.
    if (Component* component = handle.Get()) component->Sync();
  }
}

Component& Node::Attach(std::unique_ptr<Component> component) {
  // Both links are set before `Register` and `Sync`, so hooks can already reach the node and the
  // runtime.
  component->node_ = this;
  component->runtime_ = runtime_;
  Component& attached = *component;
  components_.push_back(std::move(component));
  runtime_->Register(attached);
  MarkChanged();
  if (runtime_->holdDepth_ > 0) {
    runtime_->QueueSync(attached);
  } else {
    attached.Sync();
  }
  return attached;
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    // Skipping nodes marked for destruction lets a replacement of the same name be found in the
    // same frame.
    if (child->name_ == name && !child->destroyRequested_) return child.get();
  }
  return nullptr;
}

// "Panel/Ok" looks up "Panel", then "Ok" below it. A missing step gives null, and so does an empty
// path, not this node.
Node* Node::Find(std::string_view path) const {
  const Node* node = this;
  while (node && !path.empty()) {
    auto slash = path.find('/');
    node = node->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Node*>(node == this ? nullptr : node);
}

// Depth first: a match deep inside the first child wins over a second child with that name.
Node* Node::FindDescendant(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->destroyRequested_) continue;
    if (child->name_ == name) return child.get();
    if (Node* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

// --- Layout ---

void Node::SetAnchors(Vec2 min, Vec2 max) {
  // Setting an unchanged value requests no redraw, so callers may repeat it every frame.
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  MarkChanged();
}

void Node::SetPivot(Vec2 pivot) {
  if (pivot == pivot_) return;
  pivot_ = pivot;
  MarkChanged();
}

void Node::SetAnchoredPosition(Vec2 position) {
  if (position == anchoredPosition_) return;
  anchoredPosition_ = position;
  MarkChanged();
}

void Node::SetSizeDelta(Vec2 sizeDelta) {
  if (sizeDelta == sizeDelta_) return;
  sizeDelta_ = sizeDelta;
  MarkChanged();
}

void Node::Stretch(float left, float bottom, float right, float top) {
  SetAnchors({0, 0}, {1, 1});
  SetPivot({0.5f, 0.5f});
  // With margins of 10 left and 30 right in a parent 200 wide, the width is 200 - 40 = 160 and the
  // centre is at -10. That spans -90 to 70 in a parent spanning -100 to 100.
  SetSizeDelta({-(left + right), -(bottom + top)});
  SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
}

Vec2 Node::Size() const {
  if (canvasMatrix_) return sizeDelta_;
  Vec2 parentSize = parent_ ? parent_->Size() : Vec2{};
  // With equal anchors the parent's share is zero and the size delta is the size itself.
  return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void Node::SetSize(Vec2 size) {
  Vec2 parentSize = parent_ ? parent_->Size() : Vec2{};
  SetSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

Rect Node::LocalRect() const {
  Vec2 size = Size();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point in the parent's space that `anchoredPosition_` is measured from: between the two
// anchors, at this node's own pivot fraction.
Vec2 Node::AnchorReference() const {
  if (!parent_) return {};
  Rect parentRect = parent_->LocalRect();
  Vec2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return parentRect.Min() + parentRect.Size() * anchor;
}

Vec3 Node::LocalPosition() const {
  return Vec3(AnchorReference() + anchoredPosition_, z_);
}

void Node::SetLocalPosition(Vec3 position) {
  // Kept as an offset from the anchor, so the node follows its anchor when the parent is resized.
  Vec2 anchored = position.XY() - AnchorReference();
  if (anchored == anchoredPosition_ && position.z == z_) return;
  anchoredPosition_ = anchored;
  z_ = position.z;
  MarkChanged();
}

void Node::SetLocalRotation(Vec3 eulerDegrees) {
  if (eulerDegrees == rotation_) return;
  rotation_ = eulerDegrees;
  MarkChanged();
}

void Node::SetLocalScale(Vec3 scale) {
  if (scale == scale_) return;
  scale_ = scale;
  MarkChanged();
}

Affine Node::LocalMatrix() const {
  if (canvasMatrix_) return *canvasMatrix_;
  // A point is scaled first, then rotated, then moved; another order would make the scale or
  // rotation act on the position too.
  Affine matrix = Affine::Translation(LocalPosition());
  if (rotation_ != Vec3{}) matrix = matrix * Affine::Rotation(rotation_);
  if (scale_ != Vec3{1, 1, 1}) matrix = matrix * Affine::Scale(scale_);
  return matrix;
}

Affine Node::WorldMatrix() const {
  Affine local = LocalMatrix();
  if (canvasMatrix_ || !parent_) return local;
  return parent_->WorldMatrix() * local;
}

Vec3 Node::WorldPosition() const {
  return parent_ ? parent_->WorldMatrix().Apply(LocalPosition()) : LocalPosition();
}

void Node::SetWorldPosition(Vec3 position) {
  if (!parent_) {
    SetLocalPosition(position);
    return;
  }
  Affine parentWorld = parent_->WorldMatrix();
  Vec2 local;
  // A parent seen edge-on has no inverse in the plane, so the node stays where it is. Below a
  // parent only x and y are converted and `z_` is kept.
  if (!parentWorld.InvertPlanar(position.XY(), local)) return;
  SetLocalPosition({local.x, local.y, z_});
}

Vec3 Node::WorldRotation() const {
  Vec3 sum;
  // The walk stops before the canvas node, so its own rotation is not counted.
  for (const Node* node = this; node && !node->canvasMatrix_; node = node->parent_) {
    sum += node->rotation_;
  }
  return sum;
}

void Node::SetWorldRotation(Vec3 eulerDegrees) {
  SetLocalRotation(eulerDegrees - (parent_ ? parent_->WorldRotation() : Vec3{}));
}

Vec3 Node::WorldScale() const {
  Vec3 product{1, 1, 1};
  for (const Node* node = this; node && !node->canvasMatrix_; node = node->parent_) {
    product = {product.x * node->scale_.x, product.y * node->scale_.y, product.z * node->scale_.z};
  }
  return product;
}

std::optional<Vec2> Node::ScreenToLocal(Vec2 pixel) const {
  Vec2 local;
  if (!WorldMatrix().InvertPlanar(pixel, local)) return std::nullopt;
  return local;
}

Vec2 Node::ScreenCenter() const {
  return WorldMatrix().Apply(LocalRect().Center());
}

std::array<Vec2, 4> Node::ScreenCorners() const {
  Affine world = WorldMatrix();
  Rect r = LocalRect();
  return {world.Apply(r.Min()), world.Apply(Vec2{r.x, r.y + r.height}), world.Apply(r.Max()),
          world.Apply(Vec2{r.x + r.width, r.y})};
}

void Node::SetFlag(std::string_view name, bool value) {
  for (auto& [flag, set] : flags_) {
    if (flag == name) {
      if (set != value) MarkChanged();
      set = value;
      return;
    }
  }
  flags_.emplace_back(std::string(name), value);
  MarkChanged();
}

bool Node::Flag(std::string_view name) const {
  for (const auto& [flag, set] : flags_) {
    if (flag == name) return set;
  }
  return false;
}

// Unlike `VisitComponents`, this skips neither inactive nor destroyed parts.
void Node::CollectAll(std::vector<Component*>& out) const {
  for (const auto& component : components_) out.push_back(component.get());
  for (const auto& child : children_) child->CollectAll(out);
}

void Node::MarkChanged() const {
  runtime_->RequestRedraw();
}

HookHold::HookHold(Runtime& runtime) : runtime_(runtime) {
  ++runtime_.holdDepth_;
}

HookHold::~HookHold() {
  // Holds nest: a template built inside another raises the depth to 2, and only the outermost end,
  // at 0, releases the queued hooks.
  if (--runtime_.holdDepth_ == 0) runtime_.ReleaseHold();
}

}  // namespace Engine
