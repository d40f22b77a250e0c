#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cards/card_collection.h"
#include "cards/rectangle.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"

class CardController;

enum class CardAlignment : std::int32_t {
  Left = 0,
  Center = 1,
  Right = 2,
  Top = 3,
  Bottom = 4,
  Deck = 5
};

// Lays out a row or stack of card views from the fan's frame (its local position and size). The
// views are not its children: they live in a parent with the same space as the fan's parent, and
// the list does not own them (only `Clear` destroys them).
class CardFanController : public Engine::Component {
 public:
  CardAlignment alignment = CardAlignment::Center;
  Engine::Vec2 deckSpacing{-4, 6};
  float spacing = 40;
  int maxCardCount = -1;
  float cardScale = 1;
  bool compactToFit = false;
  bool debugModeEnabled = false;
  float cardSpeed = 0.5f;
  // When above 0, a crowded row (Center, Left, Right) draws its cards smaller, so that each still
  // shows a strip this wide at full size (where the rank and suit sit), down to kSmallestScale.
  float readableStrip = 0;
  // With `readableStrip`: the smaller cards also keep within the frame's width and height.
  bool keepInFrame = false;

  // Ranks are 60 units tall on a full-size card: below this scale they would fall under 24.
  static constexpr float kSmallestScale = 0.4f;

  // The live views, in layout order (the last one on top).
  std::vector<CardController*> Cards() const;
  int Count() const { return static_cast<int>(Cards().size()); }

  void Add(CardController& card);
  void Remove(const CardController& card);
  void RemoveAllCards() { cards_.clear(); }
  void Clear();
  void SetCardsActive(bool active);
  bool Contains(const CardController& card) const;
  CardController* ControllerForCard(const CardLibrary::PlayingCard& card) const;
  // The topmost view under the point.
  CardController* ControllerForLocation(float x, float y) const;
  CardController* LastCard() const;

  Engine::Vec3 PositionForCardAtIndex(int index) const;
  // The scale the fan gives its cards now: `cardScale`, or less for a crowded readable row.
  float LayoutScale() const;
  CardLibrary::Rectangle ComputeFrame() const;
  void RearrangeCards(bool animated);
  void SortFromCollection(const CardLibrary::CardCollection& collection, bool animated);
  bool OverlapsCard(const CardController& card) const;
  // Whether at least `threshold` of the view's frame lies on the fan or its other views.
  bool OverlapsCard(const CardController& card, float threshold) const;
  CardLibrary::Rectangle ComputeCardArea() const;

  std::string ToString() const;

 protected:
  void Start() override;

 private:
  void Prune();
  int IndexOf(const CardController& card) const;

  std::vector<Engine::Handle<CardController>> cards_;
};
