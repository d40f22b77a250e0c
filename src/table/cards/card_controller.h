#pragma once

#include "cards/playing_card.h"
#include "cards/rectangle.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/image.h"

// The view of one card: its back, front plate, face, face shadow and seat marker. The view keeps
// its own copy of the card; the table finds views by the card's identifier, so changing the copy's
// face state never touches the board's cards. A face-down view is turned 180 degrees about y.
class CardController : public Engine::Component {
 public:
  static constexpr float kFlipSeconds = 0.25f;
  static constexpr float kBounceDelay = 0.1f;
  static constexpr float kBounceSeconds = 0.3f;
  static constexpr float kBounceHeight = 60;

  // Parts of the view, set by its template.
  Engine::Handle<Engine::Image> cardBack;
  Engine::Handle<Engine::Image> cardFront;
  Engine::Handle<Engine::Image> cardFaceShadow;
  Engine::Handle<Engine::Image> groupShadow;
  Engine::Color selectedColor{0.608f, 0.757f, 0.78f, 1};
  // The last value given to `SetSelected`; the table view reads and clears it directly.
  bool selected = false;

  const CardLibrary::PlayingCard& Card() const { return card_; }
  // Stores the card and turns the view to its face state.
  void SetCard(const CardLibrary::PlayingCard& card);
  Engine::Node* CardFace() const { return cardFace_.Get(); }
  // Replaces the face object (destroying the old one) and takes the new one as a child.
  void SetCardFace(Engine::Node& face);

  // True unless the front plate is untinted.
  bool Selected() const;
  void SetSelected(bool value);

  void RevealCard();
  void HideCard();
  // Turns the card over: up to edge-on, switch the visible side, down to the new side.
  void Flip();
  // Lifts the card and lets it drop back, unless it is already bouncing.
  void BounceUp();
  bool IsAnimating() const { return isAnimating_; }
  void BringToFront();
  // Shows the seat marker of the card's group, or hides it for group 0.
  void UpdateCardFront();
  // Rebuilds the face from the card as it now is (a standing-in joker shows the card it stands
  // for).
  void UpdateCardFace();

  // The view's rectangle, scale included, in its parent's space.
  CardLibrary::Rectangle ComputeFrame() const;
  bool ContainsPoint(float x, float y) const;
  void Destroy();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Routine AnimatedFlip();
  Engine::Routine ApplyBounceAnimation();
  // Shows the back or the front parts after the card's face state.
  void CardStateUpdated();
  void ApplyTint(Engine::Color color);
  void RefreshBack();
  void TurnToFaceState();

  CardLibrary::PlayingCard card_;
  Engine::Handle<Engine::Node> cardFace_;
  Engine::Subscription backUpdated_;
  bool isAnimating_ = false;
};
