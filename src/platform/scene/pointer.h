#pragma once

#include <cstdint>

#include "platform/scene/geometry.h"

namespace Engine {

// The pointer events that a component can handle; a handler says which it wants, and each event
// goes to the first wanting component from the node hit upward.
enum PointerEventKind : std::uint32_t {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kPointerEnter = 1u << 3,
  kPointerExit = 1u << 4,
  kBeginDrag = 1u << 5,
  kDrag = 1u << 6,
  kEndDrag = 1u << 7,
  kScroll = 1u << 8,
};

// Positions are window pixels (y down); convert with `Node::ScreenToLocal`.
struct PointerEvent {
  std::int64_t pointer = 0;
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;             // since the previous event of this pointer
  float scrollDelta = 0;  // wheel: positive away from the user
};

// Mixed into a component that takes pointer input.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual std::uint32_t HandledPointerEvents() const = 0;

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnScroll(const PointerEvent&) {}
};

}  // namespace Engine
