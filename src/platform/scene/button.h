#pragma once

#include <optional>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/graphic.h"
#include "platform/scene/pointer.h"
#include "platform/scene/sprite.h"

namespace Engine {

class Image;

// A control with normal, hover, pressed and disabled looks, shown by tinting its target graphic
// or by swapping its image's sprite. It is interactable when its own flag and every canvas group
// above it allow.
class Selectable : public Component, public PointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };
  struct Tints {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };
  // Empty sprites keep the normal one.
  struct Sprites {
    Sprite highlighted, pressed, disabled;
  };

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool IsInteractable() const;  // the flag and the canvas groups above

  // The graphic that shows the states; by default the first graphic on the node.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { target_ = graphic; }
  void SetTints(Tints tints);
  // Swaps sprites instead of tinting: the target must be an Image; its sprite now is the normal
  // one.
  void SetSprites(Sprites sprites);

  State CurrentState() const { return state_; }

  std::uint32_t HandledPointerEvents() const override {
    return kPointerDown | kPointerUp | kPointerEnter | kPointerExit;
  }
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Refresh();

 private:
  State Wanted() const;

  bool interactable_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
  State state_ = State::Normal;
  Handle<Graphic> target_;
  Tints tints_;
  std::optional<Sprites> sprites_;
  Sprite normalSprite_;
};

// A selectable that raises `Clicked` when it is clicked while interactable.
class Button : public Selectable {
 public:
  Event<> Clicked;

  std::uint32_t HandledPointerEvents() const override {
    return Selectable::HandledPointerEvents() | kPointerClick;
  }
  void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace Engine
