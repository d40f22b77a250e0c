/*
 * Builds card views for the table and picks their sprites by suit, rank and group. The static
 * entry points look the factory up in the runtime and return an empty result when there is none;
 * otherwise they hand on to the member functions. `CreateControllerForCard` ties the parts
 * together: it makes a face, runs `cardTemplate` on a new node, then fills the view with card,
 * face, shadow and marker. The back is shared by all views and announced through `CardBackUpdated`
 * when it changes.
 */
#include "table/cards/card_factory.h"

#include <string>

#include "economy/theme_manager.h"
#include "platform/base/log.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "table/cards/card_controller.h"

using CardLibrary::PlayingCard;
using CardLibrary::PlayingCardSuit;
using Engine::Node;
using Engine::Sprite;

namespace {

// Only the rank part of the short text is used: its last character is overwritten with the first
// letter of `suit`, so the Hearts of the temporary card does not matter. Rank r ends up at entry r
// - 1, as `SpriteForCard` expects.
std::vector<Sprite> BakedFaces(const char* suit) {
  std::vector<Sprite> faces;
  for (int rank = 1; rank <= CardFactory::kRanks; ++rank) {
    PlayingCard card(rank, PlayingCardSuit::Hearts, {});
    std::string text = card.ToShortString();
    text.back() = *suit;
    faces.emplace_back("Cards/" + text);
  }
  return faces;
}

// The new node owns the image; the reference is good only as long as that node lives.
Engine::Image& AddImage(Node& parent, std::string name, Sprite sprite, Engine::Vec2 size) {
  Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta(size);
  auto& image = node.AddComponent<Engine::Image>();
  image.SetSprite(std::move(sprite));
  return image;
}

}  // namespace

CardFactory::CardFactory()
    : cardTemplate(&CardFactory::BuildDefaultCardView),
      cardBackSource(&CardFactory::ThemeCardBack),
      cardGroupFronts{Sprite("Cards/Seat1"), Sprite("Cards/Seat2"), Sprite("Cards/Seat3"),
                      Sprite("Cards/Seat4")},
      cardShadows(kSuitShadows, Sprite("Cards/Shadow")),
      jokerShadows(kJokerRanks, Sprite("Cards/Shadow")),
      heartsFaces(BakedFaces("H")),
      spadesFaces(BakedFaces("S")),
      diamondFaces(BakedFaces("D")),
      clubsFaces(BakedFaces("C")),
      jokerFaces(kJokerRanks, Sprite("Cards/Joker")),
      jokerMark("Cards/JokerMark"),
      cardBackSprite("Cards/Back") {}

// The order of the calls is the stacking order. `CardController::SetCardFace` puts the face right
// after the front plate, so the seat marker has to be added after the plate. Back and marker start
// without a picture; `RefreshBack` and `UpdateCardFront` supply them.
CardController& CardFactory::BuildDefaultCardView(Node& view) {
  view.SetSizeDelta(kCardSize);
  auto& controller = view.AddComponent<CardController>();
  controller.cardFaceShadow = AddImage(view, "Shadow", Sprite("Cards/Shadow"), kShadowSize);
  controller.cardBack = AddImage(view, "Back", {}, kCardSize);
  controller.cardFront = AddImage(view, "Front", Sprite("Cards/Front"), kCardSize);
  controller.groupShadow = AddImage(view, "Seat", {}, kCardSize);
  // The shadow reaches 20 units past the card on each side and must not catch pointer hits there.
  controller.cardFaceShadow->SetRaycastTarget(false);
  return controller;
}

void CardFactory::Awake() {
  UpdateCurrentTheme();
}

CardFactory* CardFactory::Shared(const Engine::Runtime& runtime) {
  return runtime.FindFirst<CardFactory>();
}

Sprite CardFactory::SpriteForCardBack(const Engine::Runtime& runtime) {
  const CardFactory* factory = Shared(runtime);
  return factory ? factory->cardBackSprite : Sprite();
}

Node* CardFactory::SpriteForPlayingCard(const Engine::Runtime& runtime, const PlayingCard& card) {
  CardFactory* factory = Shared(runtime);
  return factory ? factory->SpriteForCard(card) : nullptr;
}

CardController* CardFactory::ControllerForCard(const Engine::Runtime& runtime,
                                               const PlayingCard& card) {
  CardFactory* factory = Shared(runtime);
  return factory ? factory->CreateControllerForCard(card) : nullptr;
}

// The sprite is stored before the event is raised, because listeners read it back through
// `SpriteForCardBack`. No sprite becomes an empty one.
void CardFactory::SetBack(std::optional<Sprite> sprite) {
  cardBackSprite = std::move(sprite).value_or(Sprite());
  CardBackUpdated.Raise();
}

// Without a source the present back stays and no event is raised.
void CardFactory::UpdateCurrentTheme() {
  if (cardBackSource) SetBack(cardBackSource());
}

// With the four default markers, group 2 takes entry 1, while group 0 and groups above 4 have
// none.
std::optional<Sprite> CardFactory::SpriteForCardGroup(const PlayingCard& card) const {
  const int group = card.Group();
  if (group < 1 || group > static_cast<int>(cardGroupFronts.size())) return std::nullopt;
  return cardGroupFronts[static_cast<std::size_t>(group - 1)];
}

const std::vector<Sprite>* CardFactory::FacesOf(PlayingCardSuit suit) const {
  switch (suit) {
    case PlayingCardSuit::Clubs:
      return &clubsFaces;
    case PlayingCardSuit::Diamonds:
      return &diamondFaces;
    case PlayingCardSuit::Spades:
      return &spadesFaces;
    case PlayingCardSuit::Hearts:
      return &heartsFaces;
    case PlayingCardSuit::Jokers:
      return &jokerFaces;
    default:
      return nullptr;
  }
}

// Uses the card's current suit and rank, unlike `ShadowForCard`, which uses the previous ones. The
// caller has to place or destroy the returned node, which otherwise stays under the factory.
Node* CardFactory::SpriteForCard(const PlayingCard& card) {
  const auto* faces = FacesOf(card.Suit());
  if (!faces) return nullptr;
  // Faces of a suit are listed from the ace; jokers by their own number, from 0.
  const int index = card.Suit() == PlayingCardSuit::Jokers ? card.Rank() : card.Rank() - 1;
  // Checked before a node is made, so a card off the deck leaves nothing behind. A king, rank 13,
  // takes entry 12; rank 0 of a plain suit gives -1 and no face.
  if (index < 0 || index >= static_cast<int>(faces->size())) return nullptr;
  Node& face = GetNode().AddChild("Face");
  face.SetSizeDelta(kCardSize);
  AddImage(face, "Picture", (*faces)[static_cast<std::size_t>(index)], kCardSize);
  if (card.StandsForCard()) AddImage(face, "JokerMark", jokerMark, kCardSize);
  return &face;
}

// Jokers choose by rank, the other suits by one fixed entry each. An entry missing from a shorter
// list set by the scene gives no shadow instead of a read past its end.
std::optional<Sprite> CardFactory::ShadowForCard(const PlayingCard& card) const {
  const PlayingCardSuit suit = card.PreviousSuit();
  const int rank = card.PreviousRank();
  auto pick = [](const std::vector<Sprite>& list, int index) -> std::optional<Sprite> {
    if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<std::size_t>(index)];
  };
  switch (suit) {
    case PlayingCardSuit::Jokers:
      return pick(jokerShadows, rank);
    case PlayingCardSuit::Clubs:
      return pick(cardShadows, 3);
    case PlayingCardSuit::Diamonds:
      return pick(cardShadows, 1);
    case PlayingCardSuit::Spades:
      return pick(cardShadows, 2);
    default:
      return pick(cardShadows, 0);
  }
}

CardController* CardFactory::CreateControllerForCard(const PlayingCard& card) {
  // The face comes first, so that a failure returns before an empty view has been added to the
  // scene.
  Node* face = SpriteForCard(card);
  if (!face) {
    Engine::Log::Warning("CardFactory: no face for {}", card.ToShortStringWithJoker());
    return nullptr;
  }
  CardController* controller = nullptr;
  // The template has to run within `AddChild`, since `controller` is used straight after it.
  GetNode().AddChild("Card " + card.ToShortStringWithJoker(),
                     [&](Node& view) { controller = &cardTemplate(view); });
  // The card must be in place before the next steps: `SetCardFace` shows or hides the face by its
  // state, and `UpdateCardFront` reads its group. `SetCardFace` also moves the face from the
  // factory to the view.
  controller->SetCard(card);
  controller->SetCardFace(*face);
  if (controller->cardFaceShadow) {
    controller->cardFaceShadow->SetSprite(ShadowForCard(card).value_or(Sprite()));
  }
  controller->UpdateCardFront();
  controller->BringToFront();
  return controller;
}

std::optional<Sprite> CardFactory::ThemeCardBack() {
  auto path = ThemeManager::GetSpriteForImage("cardBack");
  if (!path) return std::nullopt;
  return Sprite(*path);
}
