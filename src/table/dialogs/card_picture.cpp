/*
 * Builds a row of card views from text: each group is a string of words, its cards overlap, and a
 * gap separates it from the next group. All words are parsed before any view is made, because the
 * row is centred and its width must be known to place the first card. A word that gives no card is
 * logged and left out.
 */
#include "table/dialogs/card_picture.h"

#include <optional>
#include <sstream>

#include "cards/card_id.h"
#include "cards/playing_card.h"
#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "table/cards/card_controller.h"
#include "table/cards/card_factory.h"

namespace TableDialogs {
namespace {

using CardLibrary::PlayingCard;

std::vector<std::string> Words(std::string_view group) {
  std::istringstream in{std::string(group)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A word is a card, then optionally `=` and the card it stands for, then optionally `*` for face
// down. The star is cut first, or it would end up in the text of the second card. If either card
// fails to parse, there is no result.
std::optional<PlayingCard> CardFromText(std::string word, Engine::Random& random) {
  const bool faceDown = !word.empty() && word.back() == '*';
  if (faceDown) word.pop_back();
  std::string standsFor;
  if (auto equals = word.find('='); equals != std::string::npos) {
    standsFor = word.substr(equals + 1);
    word.resize(equals);
  }
  auto card = PlayingCard::Parse(word, CardLibrary::NewCardId(random));
  if (!card) return std::nullopt;
  if (!standsFor.empty()) {
    auto face = PlayingCard::Parse(standsFor, CardLibrary::NewCardId(random));
    if (!face) return std::nullopt;
    card->ApplyWildTransform(face->Suit(), face->Rank());
  }
  card->SetCurrentState(faceDown ? CardLibrary::CardState::FaceDown
                                 : CardLibrary::CardState::FaceUp);
  return card;
}

}  // namespace

Engine::Node& CardPicture(Engine::Node& parent, std::string name,
                          const std::vector<std::string_view>& groups, float scale) {
  Engine::Node& row = parent.AddChild(std::move(name));
  const float cardWidth = CardFactory::kCardSize.x * scale;
  row.SetSizeDelta({0, CardFactory::kCardSize.y * scale});
  Engine::Runtime& runtime = parent.GetRuntime();

  std::vector<std::vector<PlayingCard>> cards;
  for (std::string_view group : groups) {
    auto& made = cards.emplace_back();
    for (const std::string& word : Words(group)) {
      if (auto card = CardFromText(word, runtime.GetRandom())) {
        made.push_back(*card);
      } else {
        Engine::Log::Warning("No card for \"{}\" in a card picture", word);
      }
    }
  }

  float width = 0;
  for (const auto& group : cards) {
    if (group.empty()) continue;
    if (width > 0) width += CardPictureSize::kGroupGap * scale;
    // `kOverlap` is the step from one card to the next, not the hidden part. With cards 100 wide,
    // a step of 30 and a gap of 20, three cards take 100 + 2 * 30 = 160, and a second group of one
    // card makes 280.
    width += cardWidth + CardPictureSize::kOverlap * scale * static_cast<float>(group.size() - 1);
  }
  row.SetSizeDelta({width, CardFactory::kCardSize.y * scale});

  // Positions are card centres, so the first lies half a card inside the left edge: -140 + 50 =
  // -90 for that row of 280.
  float x = -width / 2 + cardWidth / 2;
  for (const auto& group : cards) {
    for (const PlayingCard& card : group) {
      CardController* view = CardFactory::ControllerForCard(runtime, card);
      if (!view) return row;
      Engine::Node& node = view->GetNode();
      node.SetParent(row, false);
      node.SetLocalScale({scale, scale, 1});
      node.SetLocalPosition({x, 0, 0});
      x += CardPictureSize::kOverlap * scale;
    }
    // x is already one step past the last card. In the same example it goes from 0 to 0 + 100 - 30
    // + 20 = 90, the centre of the next group's first card.
    x += cardWidth - CardPictureSize::kOverlap * scale + CardPictureSize::kGroupGap * scale;
  }
  return row;
}

}  // namespace TableDialogs
