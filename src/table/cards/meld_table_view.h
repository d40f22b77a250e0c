#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "rules/game_enums.h"
#include "rules/moves.h"
#include "rules/rummy_meld.h"

class CardController;
class MeldView;

// The melds of one meld area: a view per meld in one or two rows that re-flow as melds come, the
// cards of new melds and lay-offs flown in, highlights behind melds, and the hit tests of drops
// and taps. Its space is centred on the area and shared with the table's card views.
class MeldTableView : public Engine::Component {
 public:
  using MeldViewTemplate = std::function<MeldView&(Engine::Node& view)>;
  // Fills a highlight node; its animation reads the flags "Present", "Active" and "Enabled".
  using HighlightTemplate = std::function<void(Engine::Node& highlight)>;

  static constexpr float kLayoutSeconds = 0.3f;
  static constexpr float kFlightLead = 0.4f;

  MeldTableView();

  MeldViewTemplate meldViewTemplate;
  HighlightTemplate highlightTemplate;
  Engine::Handle<Engine::Node> debugImage;
  bool debugModeEnabled = false;
  Engine::Vec2 highlightPadding{0, 0};
  Tallowen::PlayerId meldPlayer = Tallowen::PlayerId::One;

  std::vector<MeldView*> MeldViews() const;

  void AddMeld(const Tallowen::RummyMeld& meld, const std::vector<CardController*>& cards,
               bool animated);
  void AddMeldMove(const Tallowen::MeldMove& move, const std::vector<CardController*>& cards,
                   bool animated);
  bool ContainsMeld(int meldId) const;
  // Cards are still flying into a meld: they join its view when they land.
  bool IsBringingCardsIn() const;
  void HighlightMeld(int meldId, bool animated);
  void HideHighlights();
  void ClearAllHighlights();
  // The first meld under the card's frame that can take the card.
  std::optional<Tallowen::RummyMeld> GetMeldAtCardLocation(const CardController& card) const;
  std::optional<Tallowen::RummyMeld> GetMeldAtLocation(float x, float y, float z) const;
  void ClearAllCards();
  void PositionMeldForIndex(int index, MeldView& view, bool animated);
  void RearrangeMeldViews(bool animated);

  // The seconds a card takes to fly into its meld at a game speed.
  static float FlightSeconds(Tallowen::GameSpeed speed);
  static MeldView& BuildDefaultMeldView(Engine::Node& view);
  static void BuildDefaultHighlight(Engine::Node& highlight);

 protected:
  void Start() override;

 private:
  Engine::Routine AppendCardsToMeld(Engine::Handle<MeldView> view,
                                    std::vector<Engine::Handle<CardController>> cards,
                                    bool animated);
  void StartAppend(MeldView& view, const std::vector<CardController*>& cards, bool animated);
  void Prune();

  std::vector<Engine::Handle<MeldView>> meldViews_;
  std::vector<Engine::RoutineId> appends_;
  std::vector<std::pair<Engine::Handle<MeldView>, Engine::Handle<Engine::Node>>> highlights_;
};
