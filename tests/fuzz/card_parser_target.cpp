// Fuzzes the short text form of cards that online messages carry: a single card and a
// comma-joined list. A list of real faces prints a text that parses again to the same faces.
// (The reader also takes faces that are no cards, such as "JJ", a joker of rank 11, or a card
// standing for another that is not a joker; those print otherwise.)
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "cards/card_collection.h"
#include "platform/base/random.h"

namespace {

constexpr int kHighestJoker = 4;

bool RealFace(int rank, CardLibrary::PlayingCardSuit suit) {
  if (suit == CardLibrary::PlayingCardSuit::Jokers) return rank >= 0 && rank <= kHighestJoker;
  return rank >= CardLibrary::kAce && rank <= CardLibrary::kKing;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Engine::Random random(1);
  CardLibrary::PlayingCard::Parse(text, CardLibrary::NewCardId(random));
  std::optional<CardLibrary::CardCollection> cards =
      CardLibrary::CardCollection::Parse(text, random);
  if (!cards) return 0;
  for (const auto& card : *cards) {
    if (!RealFace(card.PreviousRank(), card.PreviousSuit())) return 0;
    if (card.StandsForCard() && (card.Suit() == CardLibrary::PlayingCardSuit::Jokers ||
                                 card.PreviousSuit() != CardLibrary::PlayingCardSuit::Jokers ||
                                 !RealFace(card.Rank(), card.Suit()))) {
      return 0;
    }
  }
  std::string printed = cards->ToShortString();
  std::optional<CardLibrary::CardCollection> again =
      CardLibrary::CardCollection::Parse(printed, random);
  if (!again || again->ToShortString() != printed) std::abort();
  return 0;
}
