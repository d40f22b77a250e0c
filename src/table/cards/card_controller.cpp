/*
 * Keeps a card view's images, rotation and tint in step with its own copy of the card. Changes of
 * side go through the card's face state first, and `CardStateUpdated` then enables either the back
 * or the front parts. Flips and bounces are routines that start tweens and wait out their
 * durations. The card back comes from the scene's `CardFactory`, whose event the view follows
 * while it is enabled.
 */
#include "table/cards/card_controller.h"

#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "platform/scene/tweens.h"
#include "table/cards/card_factory.h"

using CardLibrary::CardState;
using Engine::Color;
using Engine::Image;
using Engine::Vec3;

namespace {

constexpr Vec3 kFaceUp{0, 0, 0};
constexpr Vec3 kEdgeOn{0, 90, 0};
constexpr Vec3 kFaceDown{0, 180, 0};

bool SameColor(Color a, Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

// A bounce started before the first frame keeps its flag, so that it cannot run twice.
void CardController::Start() {
  if (selected) SetSelected(true);
  RefreshBack();
}

// Refreshes before subscribing, because a back changed while the view was disabled raised an event
// that it did not hear.
void CardController::OnEnable() {
  RefreshBack();
  if (CardFactory* factory = CardFactory::Shared(GetRuntime())) {
    backUpdated_ = factory->CardBackUpdated.Subscribe([this] { RefreshBack(); });
  }
}

void CardController::OnDisable() {
  backUpdated_.Reset();
}

void CardController::RefreshBack() {
  if (cardBack) cardBack->SetSprite(CardFactory::SpriteForCardBack(GetRuntime()));
}

// Does not build a face: the picture stays as it was until `SetCardFace` or `UpdateCardFace` is
// called.
void CardController::SetCard(const CardLibrary::PlayingCard& card) {
  card_ = card;
  TurnToFaceState();
  CardStateUpdated();
}

void CardController::TurnToFaceState() {
  GetNode().SetWorldRotation(card_.CurrentState() == CardState::FaceDown ? kFaceDown : kFaceUp);
}

void CardController::SetCardFace(Engine::Node& face) {
  // Handing in the current face again must not destroy it, hence the comparison.
  if (Engine::Node* old = cardFace_.Get(); old && old != &face) old->Destroy();
  face.SetParent(GetNode(), false);
  // The face lies on the front plate, under the seat marker.
  if (cardFront) face.SetSiblingIndex(cardFront->GetNode().SiblingIndex() + 1);
  cardFace_ = face;
  // The new face's images carry neither the selection tint nor the card's visibility yet, so both
  // are applied again here. Without this a face-down card would get an enabled face.
  if (selected) ApplyTint(selectedColor);
  CardStateUpdated();
}

void CardController::CardStateUpdated() {
  const bool faceUp = card_.CurrentState() == CardState::FaceUp;
  if (cardBack) cardBack->SetEnabled(!faceUp);
  for (Image* image : {cardFront.Get(), cardFaceShadow.Get(), groupShadow.Get()}) {
    if (image) image->SetEnabled(faceUp);
  }
  if (Engine::Node* face = cardFace_.Get()) {
    for (Image* image : face->GetComponentsInChildren<Image>(true)) image->SetEnabled(faceUp);
  }
}

// Judges by the front plate's colour, not by the `selected` flag. Clearing the flag directly
// therefore leaves this true until the tint is reset through `SetSelected(false)`.
bool CardController::Selected() const {
  return cardFront && !SameColor(cardFront->GetColor(), Color::White());
}

void CardController::SetSelected(bool value) {
  selected = value;
  ApplyTint(value ? selectedColor : Color::White());
}

// The back is left out, so a face-down card shows no selection.
void CardController::ApplyTint(Color color) {
  for (Image* image : {cardFront.Get(), cardFaceShadow.Get(), groupShadow.Get()}) {
    if (image) image->SetColor(color);
  }
  if (Engine::Node* face = cardFace_.Get()) {
    for (Image* image : face->GetComponentsInChildren<Image>(true)) image->SetColor(color);
  }
}

void CardController::RevealCard() {
  if (card_.CurrentState() != CardState::FaceDown) return;
  card_.SetCurrentState(CardState::FaceUp);
  GetNode().SetWorldRotation(kFaceUp);
  CardStateUpdated();
}

void CardController::HideCard() {
  if (card_.CurrentState() == CardState::FaceDown) return;
  card_.SetCurrentState(CardState::FaceDown);
  GetNode().SetWorldRotation(kFaceDown);
  CardStateUpdated();
}

void CardController::Flip() {
  if (StartRoutine(AnimatedFlip()) != 0) return;
  // A hidden view runs no sequences: it turns over at once, so that its card still changes side.
  if (card_.CurrentState() == CardState::FaceUp) {
    HideCard();
  } else {
    RevealCard();
  }
}

// The card changes side in its data at once, while the visible parts switch only when the view is
// edge-on, 0.25 s later. The whole turn takes 0.5 s.
Engine::Routine CardController::AnimatedFlip() {
  const bool wasFaceUp = card_.CurrentState() == CardState::FaceUp;
  card_.SetCurrentState(wasFaceUp ? CardState::FaceDown : CardState::FaceUp);
  GetRuntime().GetTweens().RotateTo(GetNode(), kEdgeOn, kFlipSeconds);
  co_await Engine::Seconds(kFlipSeconds);
  CardStateUpdated();
  // Read again after the wait: `RevealCard` or `HideCard` may have changed the side meanwhile, and
  // the turn must end on the side the card has now.
  const bool faceUp = card_.CurrentState() == CardState::FaceUp;
  GetRuntime().GetTweens().RotateTo(GetNode(), faceUp ? kFaceUp : kFaceDown, kFlipSeconds);
}

void CardController::BounceUp() {
  if (isAnimating_) return;
  StartRoutine(ApplyBounceAnimation());
}

// The resting place is read after the delay, so a move made during that 0.1 s counts. From y = 100
// the card rises to 160 and returns to 100, 0.7 s in all, and ends with z at 0. `isAnimating_`
// stays set throughout, which keeps `BounceUp` from starting a second run that would take a raised
// position for the resting one.
Engine::Routine CardController::ApplyBounceAnimation() {
  isAnimating_ = true;
  co_await Engine::Seconds(kBounceDelay);
  const Vec3 position = GetNode().LocalPosition();
  const Vec3 rest{position.x, position.y, 0};
  GetRuntime().GetTweens().MoveLocal(GetNode(), {rest.x, rest.y + kBounceHeight, 0},
                                     kBounceSeconds);
  co_await Engine::Seconds(kBounceSeconds);
  GetRuntime().GetTweens().MoveLocal(GetNode(), rest, kBounceSeconds);
  co_await Engine::Seconds(kBounceSeconds);
  isAnimating_ = false;
}

void CardController::BringToFront() {
  GetNode().SetAsLastSibling();
}

void CardController::UpdateCardFront() {
  if (!groupShadow) return;
  const bool marked = card_.Group() > 0;
  if (marked) {
    if (CardFactory* factory = CardFactory::Shared(GetRuntime())) {
      groupShadow->SetSprite(factory->SpriteForCardGroup(card_).value_or(Engine::Sprite()));
    }
  }
  // Switches the marker's node, whereas `CardStateUpdated` switches its image; the marker shows
  // only when both are on, so a face-down card hides it without losing it.
  groupShadow->GetNode().SetActive(marked);
}

// When the factory has no face for the card, the old face stays.
void CardController::UpdateCardFace() {
  if (Engine::Node* face = CardFactory::SpriteForPlayingCard(GetRuntime(), card_)) {
    SetCardFace(*face);
  }
}

// The node's position is the centre. A 180 x 252 card at (100, 0) with scale 0.5 gives x 55, y
// -63, width 90, height 126. Rotation is not considered.
CardLibrary::Rectangle CardController::ComputeFrame() const {
  const Vec3 position = GetNode().LocalPosition();
  const Engine::Vec2 size = GetNode().Size();
  const Vec3 scale = GetNode().LocalScale();
  const double w = static_cast<double>(size.x * scale.x);
  const double h = static_cast<double>(size.y * scale.y);
  return {position.x - w / 2, position.y - h / 2, w, h};
}

bool CardController::ContainsPoint(float x, float y) const {
  return ComputeFrame().ContainsPoint(x, y);
}

void CardController::Destroy() {
  GetNode().Destroy();
}
