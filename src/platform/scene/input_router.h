#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/geometry.h"
#include "platform/scene/input_events.h"
#include "platform/scene/pointer.h"

namespace Engine {

class Component;
class Node;
class Runtime;

// A component that takes the keyboard while it has the focus (an input field).
class FocusTarget {
 public:
  virtual ~FocusTarget() = default;
  // True when the key was used; otherwise it goes on to the key listeners.
  virtual bool OnKey(const KeyDown& key) = 0;
  virtual void OnText(std::string_view utf8) = 0;
  virtual void OnFocusChanged(bool focused) = 0;
};

// Routes the window's input: pointers to the components under them (hit testing through the
// layout rectangles in reverse drawing order, the topmost raycast target winning), keys to the
// focused field and then to the key listeners.
//
// Per pointer: down and up go to the first handler from the hit node upward; a click follows when
// the pointer is released over the pressed handler without having dragged; a drag begins once the
// pointer has moved `kDragThreshold` pixels from where it was pressed (the pressed control then
// gets its up at once), and its moves and end go to the handler that took its beginning. The mouse
// hovers (enter and exit); a touch enters when it goes down and exits when it goes up.
class InputRouter {
 public:
  static constexpr float kDragThreshold = 10;  // pixels

  explicit InputRouter(Runtime& runtime) : runtime_(runtime) {}

  void Dispatch(const InputEvent& event);

  // The node of the topmost raycast target at a window point, or none.
  Node* HitTest(Vec2 pixel) const;

  // Keys: held now, and each press that the focused field did not use.
  bool KeyHeld(Key key) const { return held_.contains(key); }
  Event<Key> KeyPressed;

  // The keyboard focus: an input field, or none.
  Component* Focused() const { return focus_.Get(); }
  void SetFocus(Component* target);
  bool WantsTextInput() const { return focus_.Get() != nullptr; }

 private:
  struct PointerState {
    Vec2 position;
    Vec2 pressPosition;
    bool pressed = false;
    bool dragging = false;
    Handle<Component> down;
    Handle<Component> click;
    Handle<Component> drag;
    std::vector<Handle<Component>> hover;
  };

  void Down(std::int64_t pointer, Vec2 position);
  void Move(std::int64_t pointer, Vec2 position);
  void Up(std::int64_t pointer, Vec2 position);
  void Scroll(Vec2 position, float delta);
  void HandleKey(const KeyDown& key);
  void HandleText(std::string_view utf8);
  void UpdateHover(PointerState& state, const PointerEvent& event, Node* hit);
  PointerEvent MakeEvent(std::int64_t pointer, const PointerState& state, Vec2 delta) const;

  Runtime& runtime_;
  std::map<std::int64_t, PointerState> pointers_;
  std::set<Key> held_;
  Handle<Component> focus_;
};

// The first live component from `node` upward that handles any of `kinds`.
Component* FindPointerHandler(Node* node, std::uint32_t kinds);

}  // namespace Engine
