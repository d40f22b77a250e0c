#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "cards/playing_card.h"
#include "platform/base/event.h"
#include "platform/scene/component.h"
#include "platform/scene/sprite.h"

namespace Engine {
class Node;
class Runtime;
}  // namespace Engine

class CardController;

// Makes every card view of a table scene and supplies the art: faces, face shadows, seat markers
// and the current card back. One per scene; the static entry points find it through the scene.
class CardFactory : public Engine::Component {
 public:
  // Fills a new, empty view node: its images and its `CardController`.
  using CardTemplate = std::function<CardController&(Engine::Node& view)>;
  // The card back of the current theme; none shows no back picture. The default asks the theme
  // manager.
  using CardBackSource = std::function<std::optional<Engine::Sprite>()>;

  static constexpr int kRanks = 13;
  static constexpr int kJokerRanks = 5;
  static constexpr int kSuitShadows = 4;
  static constexpr Engine::Vec2 kCardSize{180, 252};
  static constexpr Engine::Vec2 kShadowSize{220, 292};

  CardFactory();

  // Set by the scene's template before the factory wakes; the defaults use the baked card art.
  CardTemplate cardTemplate;
  CardBackSource cardBackSource;
  std::vector<Engine::Sprite> cardGroupFronts;  // entry group - 1
  std::vector<Engine::Sprite> cardShadows;      // hearts (and others), diamonds, spades, clubs
  std::vector<Engine::Sprite> jokerShadows;     // by joker rank
  std::vector<Engine::Sprite> heartsFaces, spadesFaces, diamondFaces, clubsFaces;  // rank - 1
  std::vector<Engine::Sprite> jokerFaces;                                          // by rank
  Engine::Sprite jokerMark;  // laid over the face that a joker stands for
  Engine::Sprite cardBackSprite;

  Engine::Event<> CardBackUpdated;

  // The factory of the runtime's current scene, or none.
  static CardFactory* Shared(const Engine::Runtime& runtime);
  static Engine::Sprite SpriteForCardBack(const Engine::Runtime& runtime);
  static Engine::Node* SpriteForPlayingCard(const Engine::Runtime& runtime,
                                            const CardLibrary::PlayingCard& card);
  // The one way the table makes card views; none without a factory or for a card off the deck.
  static CardController* ControllerForCard(const Engine::Runtime& runtime,
                                           const CardLibrary::PlayingCard& card);

  std::optional<Engine::Sprite> SpriteForCardGroup(const CardLibrary::PlayingCard& card) const;
  // A new face object for the card's current face, a child of the factory until it is placed.
  Engine::Node* SpriteForCard(const CardLibrary::PlayingCard& card);
  // The shadow of the card's own face: a standing-in joker casts the joker's shadow.
  std::optional<Engine::Sprite> ShadowForCard(const CardLibrary::PlayingCard& card) const;
  // A new card view under the factory's node; the caller places it.
  CardController* CreateControllerForCard(const CardLibrary::PlayingCard& card);
  void UpdateCurrentTheme();

  static std::optional<Engine::Sprite> ThemeCardBack();
  // The default view: shadow, back, front plate and seat marker, 180 x 252.
  static CardController& BuildDefaultCardView(Engine::Node& view);

 protected:
  void Awake() override;

 private:
  const std::vector<Engine::Sprite>* FacesOf(CardLibrary::PlayingCardSuit suit) const;
  void SetBack(std::optional<Engine::Sprite> sprite);
};
