#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "cards/rectangle.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"
#include "rules/rummy_meld.h"

class CardController;
class CardFanController;

// One meld on a meld table: its cards laid out by its own fan, its points and a badge when the
// meld is doubled. It shows a copy of the board's meld.
class MeldView : public Engine::Component {
 public:
  // Parts of the view, set by its template.
  Engine::Handle<CardFanController> cardFan;
  Engine::Handle<Engine::Node> cardSurface;
  Engine::Handle<Engine::Text> scoreLabel;
  Engine::Handle<Engine::Node> scoreImage;
  Engine::Handle<Engine::Node> doubleImage;
  Tallowen::PlayerId meldPlayer = Tallowen::PlayerId::One;
  // The size the view was made with; its table fits it to the room from there.
  std::optional<Engine::Vec2> madeSize;

  const Tallowen::RummyMeld& Meld() const { return meld_; }
  Tallowen::RummyMeld& Meld() { return meld_; }
  void SetMeld(Tallowen::RummyMeld meld) { meld_ = std::move(meld); }
  int UniqueId() const { return meld_.UniqueId(); }

  // The view's rectangle in its table's space.
  CardLibrary::Rectangle ComputeFrame() const;
  bool ContainsPoint(float x, float y) const;
  // Takes the card views in, in the meld's order, and refreshes the badges.
  void AddCards(const std::vector<CardController*>& cards, bool animated);
  void RearrangeCards(bool animated);

 protected:
  void Start() override;

 private:
  void PlaceBadges();

  Tallowen::RummyMeld meld_;
};
