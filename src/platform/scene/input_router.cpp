/*
 * Turns window input events into calls on scene components and keeps what must last between
 * events: a record for each pointer, the held keys and the focus. Pointer events hit-test a node,
 * search upward from it for handlers and deliver through `Send`; keys and text go to the focus. A
 * press records its down, click and drag targets, and later moves and the release act on those
 * records, not simply on what is then under the pointer. Targets are held as handles and resolved
 * again at delivery, because an earlier handler may have disabled or removed them.
 */
#include "platform/scene/input_router.h"

#include <algorithm>
#include <type_traits>

#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

namespace Engine {
namespace {

PointerHandler* AsHandler(Component* component) {
  return dynamic_cast<PointerHandler*>(component);
}

// Drops the call when the handle is empty or its component is not active and enabled, so callers
// pass targets without checking them. A control disabled between press and release therefore gets
// no up.
template <typename Call>
void Send(const Handle<Component>& target, Call call) {
  Component* component = target.Get();
  if (!component || !component->IsActiveAndEnabled()) return;
  if (PointerHandler* handler = AsHandler(component)) call(*handler);
}

// Lists the interested components from the node to the root, innermost first. Moving from a button
// onto its own child keeps the button in the chain, so it stays hovered. A null node gives an
// empty chain, which is how hovering is ended.
std::vector<Handle<Component>> HoverChain(Node* node) {
  std::vector<Handle<Component>> chain;
  for (; node; node = node->Parent()) {
    for (const auto& component : node->Components()) {
      if (!component->IsActiveAndEnabled()) continue;
      PointerHandler* handler = AsHandler(component.get());
      if (handler && (handler->HandledPointerEvents() & (kPointerEnter | kPointerExit))) {
        chain.emplace_back(component.get());
      }
    }
  }
  return chain;
}

bool Contains(const std::vector<Handle<Component>>& list, const Handle<Component>& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// One shared bit in `kinds` is enough: a component that handles only up is still found by
// `kPointerDown | kPointerUp`. The nearest node wins, and on one node the component added first.
Component* FindPointerHandler(Node* node, std::uint32_t kinds) {
  for (; node; node = node->Parent()) {
    for (const auto& component : node->Components()) {
      if (!component->IsActiveAndEnabled()) continue;
      PointerHandler* handler = AsHandler(component.get());
      if (handler && (handler->HandledPointerEvents() & kinds)) return component.get();
    }
  }
  return nullptr;
}

Node* InputRouter::HitTest(Vec2 pixel) const {
  return runtime_.HitTest(pixel);
}

void InputRouter::Dispatch(const InputEvent& event) {
  std::visit(
      [this](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, PointerDown>) {
          Down(e.pointer, {e.x, e.y});
        } else if constexpr (std::is_same_v<E, PointerMove>) {
          Move(e.pointer, {e.x, e.y});
        } else if constexpr (std::is_same_v<E, PointerUp>) {
          Up(e.pointer, {e.x, e.y});
        } else if constexpr (std::is_same_v<E, PointerLeave>) {
          // Looked up with `find` so that a leave creates no record. While the mouse is pressed
          // the hover is left as it is.
          auto it = pointers_.find(kMousePointer);
          if (it != pointers_.end() && !it->second.pressed) {
            UpdateHover(it->second, MakeEvent(kMousePointer, it->second, {}), nullptr);
          }
        } else if constexpr (std::is_same_v<E, Wheel>) {
          Scroll({e.x, e.y}, e.deltaY);
        } else if constexpr (std::is_same_v<E, KeyDown>) {
          HandleKey(e);
        } else if constexpr (std::is_same_v<E, KeyUp>) {
          held_.erase(e.key);
        } else {
          HandleText(e.utf8);  // typed text and pastes both go to the focused field
        }
      },
      event);
}

PointerEvent InputRouter::MakeEvent(std::int64_t pointer, const PointerState& state,
                                    Vec2 delta) const {
  PointerEvent event;
  event.pointer = pointer;
  event.position = state.position;
  event.pressPosition = state.pressPosition;
  event.delta = delta;
  return event;
}

// The new chain is stored before any handler runs, and the loops use local copies, so a handler
// that changes the hover again does not disturb them. Going from {A, P} to {B, P} sends exit to A,
// then enter to B, and nothing to P.
void InputRouter::UpdateHover(PointerState& state, const PointerEvent& event, Node* hit) {
  auto chain = HoverChain(hit);
  auto old = std::move(state.hover);
  state.hover = chain;
  for (const auto& target : old) {
    if (!Contains(chain, target)) Send(target, [&](PointerHandler& h) { h.OnPointerExit(event); });
  }
  for (const auto& target : chain) {
    if (!Contains(old, target)) Send(target, [&](PointerHandler& h) { h.OnPointerEnter(event); });
  }
}

void InputRouter::Down(std::int64_t pointer, Vec2 position) {
  PointerState& state = pointers_[pointer];
  state.position = state.pressPosition = position;
  state.pressed = true;
  state.dragging = false;
  Node* hit = HitTest(position);
  PointerEvent event = MakeEvent(pointer, state, {});
  // A touch sends no moves before its press, so its hover starts here.
  if (pointer != kMousePointer) UpdateHover(state, event, hit);
  // The three searches are separate and may end at different components: a button can take the
  // press and click while a list above it takes the drag.
  state.down = FindPointerHandler(hit, kPointerDown | kPointerUp);
  state.click = FindPointerHandler(hit, kPointerClick);
  state.drag = FindPointerHandler(hit, kBeginDrag | kDrag | kEndDrag);
  // A press elsewhere takes the focus away from the field that has it.
  if (focus_ && !(hit && (hit == &focus_->GetNode() || hit->IsDescendantOf(focus_->GetNode())))) {
    SetFocus(nullptr);
  }
  Send(state.down, [&](PointerHandler& h) { h.OnPointerDown(event); });
}

void InputRouter::Move(std::int64_t pointer, Vec2 position) {
  PointerState& state = pointers_[pointer];
  Vec2 delta = position - state.position;
  state.position = position;
  PointerEvent event = MakeEvent(pointer, state, delta);
  if (pointer == kMousePointer) UpdateHover(state, event, HitTest(position));
  if (!state.pressed) return;
  // Distance is measured from the press, not from the last move: two moves of 6 pixels the same
  // way make 12 and start the drag, though neither reaches 10 alone.
  if (!state.dragging && state.drag &&
      (position - state.pressPosition).Length() >= kDragThreshold) {
    state.dragging = true;
    // Without a click target the release can no longer click.
    state.click.Reset();
    if (state.down && state.down != state.drag) {
      Send(state.down, [&](PointerHandler& h) { h.OnPointerUp(event); });
      state.down.Reset();
    }
    Send(state.drag, [&](PointerHandler& h) { h.OnBeginDrag(event); });
  }
  if (state.dragging) Send(state.drag, [&](PointerHandler& h) { h.OnDrag(event); });
}

void InputRouter::Up(std::int64_t pointer, Vec2 position) {
  PointerState& state = pointers_[pointer];
  Vec2 delta = position - state.position;
  state.position = position;
  PointerEvent event = MakeEvent(pointer, state, delta);
  Node* hit = HitTest(position);
  // The targets are copied and the record is cleared before handlers run, so they find this
  // pointer already released.
  Handle<Component> down = state.down, click = state.click, drag = state.drag;
  bool dragging = state.dragging;
  state.pressed = state.dragging = false;
  state.down.Reset();
  state.click.Reset();
  state.drag.Reset();
  Send(down, [&](PointerHandler& h) { h.OnPointerUp(event); });
  if (dragging) {
    Send(drag, [&](PointerHandler& h) { h.OnEndDrag(event); });
  } else if (click && click.Get() == FindPointerHandler(hit, kPointerClick)) {
    Send(click, [&](PointerHandler& h) { h.OnPointerClick(event); });
  }
  // Handlers may have ended this pointer's state meanwhile: look it up again.
  if (pointer != kMousePointer) {
    auto it = pointers_.find(pointer);
    if (it != pointers_.end()) {
      UpdateHover(it->second, event, nullptr);
      pointers_.erase(pointer);
    }
  }
}

void InputRouter::Scroll(Vec2 position, float delta) {
  PointerEvent event;
  event.pointer = kMousePointer;
  event.position = event.pressPosition = position;
  event.scrollDelta = delta;
  Send(FindPointerHandler(HitTest(position), kScroll),
       [&](PointerHandler& h) { h.OnScroll(event); });
}

// `focus_` changes before either side is told, so both see the new focus. `Send` is not used here:
// a disabled field must still hear that it lost the focus.
void InputRouter::SetFocus(Component* target) {
  if (focus_.Get() == target) return;
  Handle<Component> old = focus_;
  focus_ = target;
  if (auto* previous = dynamic_cast<FocusTarget*>(old.Get())) previous->OnFocusChanged(false);
  if (auto* next = dynamic_cast<FocusTarget*>(target)) next->OnFocusChanged(true);
}

void InputRouter::HandleKey(const KeyDown& key) {
  // Recorded first, so `KeyHeld` is true even for a key the focused field uses up.
  held_.insert(key.key);
  Component* focused = focus_.Get();
  if (focused && !focused->IsActiveAndEnabled()) {
    SetFocus(nullptr);
    focused = nullptr;
  }
  auto* target = dynamic_cast<FocusTarget*>(focused);
  if (target && target->OnKey(key)) return;
  KeyPressed.Raise(key.key);
}

void InputRouter::HandleText(std::string_view utf8) {
  Component* focused = focus_.Get();
  if (!focused || !focused->IsActiveAndEnabled()) return;
  if (auto* target = dynamic_cast<FocusTarget*>(focused)) target->OnText(utf8);
}

}  // namespace Engine
