/*
 * Keeps a control's look in step with its own flag, the canvas groups above it and the pointer.
 * The pointer hooks record pressed_ and hovered_ and call Refresh, which asks Wanted for the state
 * and then writes a sprite or a tint to the target graphic. Update compares the wanted state with
 * the shown one, because a canvas group sends no notice when it changes.
 */
#include "platform/scene/button.h"

#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"

namespace Engine {

void Selectable::SetInteractable(bool interactable) {
  if (interactable == interactable_) return;
  interactable_ = interactable;
  Refresh();
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  // The walk starts at the control's own node, so a group beside the control counts too. A
  // disabled group has no say.
  for (const Node* node = &GetNode(); node; node = node->Parent()) {
    for (CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
      if (group->Enabled() && !group->Interactable()) return false;
    }
  }
  return true;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* graphic = target_.Get()) return graphic;
  return GetNode().GetComponent<Graphic>();
}

void Selectable::SetTints(Tints tints) {
  tints_ = tints;
  // Refresh prefers sprites whenever they are set, so they must go for the tints to show.
  sprites_.reset();
  Refresh();
}

void Selectable::SetSprites(Sprites sprites) {
  // The normal sprite must be read before Refresh, which may replace the image's sprite at once,
  // for instance when the control is disabled.
  if (auto* image = dynamic_cast<Image*>(TargetGraphic())) normalSprite_ = image->GetSprite();
  sprites_ = std::move(sprites);
  Refresh();
}

// The order of the tests is the priority: a control both hovered and pressed shows Pressed, and
// one that is not interactable shows Disabled whatever the pointer does.
Selectable::State Selectable::Wanted() const {
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

void Selectable::Refresh() {
  // The state is stored even if there is no graphic to show it, so Update does not refresh again
  // every frame.
  state_ = Wanted();
  Graphic* graphic = TargetGraphic();
  if (!graphic) return;
  if (sprites_) {
    auto* image = dynamic_cast<Image*>(graphic);
    if (!image) return;
    const Sprite* sprite = &normalSprite_;
    if (state_ == State::Highlighted) sprite = &sprites_->highlighted;
    if (state_ == State::Pressed) sprite = &sprites_->pressed;
    if (state_ == State::Disabled) sprite = &sprites_->disabled;
    image->SetSprite(sprite->Empty() ? normalSprite_ : *sprite);
    return;
  }
  Color tint = tints_.normal;
  if (state_ == State::Highlighted) tint = tints_.highlighted;
  if (state_ == State::Pressed) tint = tints_.pressed;
  if (state_ == State::Disabled) tint = tints_.disabled;
  graphic->SetTint(tint);
}

void Selectable::OnEnable() {
  Refresh();
}

void Selectable::OnDisable() {
  // Forgetting the pointer here keeps a control that was disabled in mid-press from coming back
  // pressed.
  hovered_ = pressed_ = false;
  Refresh();
}

// Canvas groups above may change at any time: follow them.
void Selectable::Update() {
  if (Wanted() != state_) Refresh();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  Refresh();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  Refresh();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  hovered_ = true;
  Refresh();
}

void Selectable::OnPointerExit(const PointerEvent&) {
  hovered_ = false;
  Refresh();
}

void Button::OnPointerClick(const PointerEvent&) {
  // The groups are asked afresh, since state_ may lag behind them until the next Update.
  if (IsInteractable()) Clicked.Raise();
}

}  // namespace Engine
