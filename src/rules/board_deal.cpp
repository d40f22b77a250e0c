// Dealing, the upturn, the possible draws and the end-of-hand test.
#include <algorithm>

#include "cards/deck.h"
#include "platform/base/random.h"
#include "rules/rummy_board.h"

namespace Tallowen {
namespace {

using CardLibrary::PlayingCardSuit;

// Three orders are compared: the deck as it stands and two reshuffles of it.
constexpr int kImproveTries = 3;
constexpr int kJokerPoints = 10;
constexpr int kMeldPoints = 5;

}  // namespace

DealMove RummyBoard::StartNewHand(Engine::Random& random) {
  CardCollection deck = CardLibrary::Deck::NewStandardJokerDeck(1, random);
  if (Mode() == GameMode::Persian) {
    // These extra jokers sit at the end only until StartHandWithDeck shuffles the deck.
    deck.AppendCard({2, PlayingCardSuit::Jokers, CardLibrary::NewCardId(random)});
    deck.AppendCard({3, PlayingCardSuit::Jokers, CardLibrary::NewCardId(random)});
  }
  return StartHandWithDeck(deck, true, random);
}

DealMove RummyBoard::StartPowerupTutorialHand(Engine::Random& random) {
  if (Mode() != GameMode::Regular) return StartNewHand(random);
  // StartHandWithDeck moves the deal on to the seat after One, so in a game of two, One receives
  // the first card. The deck goes in unshuffled to keep the arrangement.
  dealer_ = PlayerId::One;
  CardCollection deck = CardLibrary::Deck::NewStandardJokerDeck(1, random);
  deck.Shuffle(random);
  RearrangePowerupDeck(deck);
  return StartHandWithDeck(deck, false, random);
}

// Builds the deck so that the wanted cards alternate with filler at its end, where dealing starts.
// With all 13 found, 13 fillers are taken and the last 26 places run filler, picked, filler,
// picked. A picked card is thus dealt first, and in a game of two every second card goes to the
// same seat.
void RummyBoard::RearrangePowerupDeck(CardCollection& deck) {
  struct Face {
    int rank;
    PlayingCardSuit suit;
  };
  constexpr Face kPicked[] = {
      {2, PlayingCardSuit::Clubs},    {4, PlayingCardSuit::Clubs},    {12, PlayingCardSuit::Clubs},
      {3, PlayingCardSuit::Diamonds}, {6, PlayingCardSuit::Diamonds}, {1, PlayingCardSuit::Spades},
      {3, PlayingCardSuit::Spades},   {4, PlayingCardSuit::Spades},   {1, PlayingCardSuit::Hearts},
      {5, PlayingCardSuit::Hearts},   {6, PlayingCardSuit::Hearts},   {8, PlayingCardSuit::Hearts},
      {13, PlayingCardSuit::Hearts}};
  CardCollection picked;
  CardCollection rest;
  for (const auto& card : deck) {
    bool wanted = std::any_of(std::begin(kPicked), std::end(kPicked), [&](const Face& face) {
      return !card.IsJoker() && card.Rank() == face.rank && card.Suit() == face.suit;
    });
    (wanted ? picked : rest).AppendCard(card);
  }
  CardCollection filler;
  for (int i = 0; i < picked.Count() && !rest.Empty(); ++i) filler.AppendCard(*rest.DealCard());
  while (!filler.Empty() && !picked.Empty()) {
    rest.AppendCard(*filler.DealCard());
    rest.AppendCard(*picked.DealCard());
  }
  deck = std::move(rest);
}

void RummyBoard::ResetHandState() {
  if (scoreCard_.HandCount() == 0) services_->PostGameStarted(*this);
  melds_.clear();
  hasJokerPowerup_ = false;
  discardPile_.RemoveAllCards();
  dealerJoker_.RemoveAllCards();
  meldCard_.reset();
  drawMoves_.clear();
  for (auto& hand : playerHands_) hand.RemoveAllCards();
  std::fill(meldPoints_.begin(), meldPoints_.end(), 0);
  std::fill(handPoints_.begin(), handPoints_.end(), 0);
}

DealMove RummyBoard::StartHandWithDeck(const CardCollection& cards, bool shuffle,
                                       Engine::Random& random) {
  ResetHandState();
  dealer_ = dealer_ == PlayerId::None ? SeatAt(random.Range(0, PlayerCount())) : NextSeat(dealer_);
  deck_ = cards;
  std::optional<PlayingCard> dealerJoker;
  if (Mode() == GameMode::DealerGambit) {
    // Taken before the shuffle, so the dealer's joker is always the joker of rank 0.
    for (int i = 0; i < deck_.Count(); ++i) {
      if (deck_[i].IsJoker() && deck_[i].Rank() == 0) {
        dealerJoker = *deck_.DealCardAtIndex(i);
        // It lies face up before everyone, and a resumed game must show it so.
        dealerJoker->SetCurrentState(CardLibrary::CardState::FaceUp);
        dealerJoker_.AppendCard(*dealerJoker);
        break;
      }
    }
  }
  if (shuffle) deck_.Shuffle(random);
  if (config_->type == GameType::Tutorial && services_->Tutorial().betterHands &&
      services_->CurrentLevel() == 1) {
    ImproveDealMove(random);
  }
  // The move copies the deck after the joker, the shuffle and the improvement but before any card
  // is dealt, so that ApplyDealMove can repeat the same deal from it. Built after DealRounds, it
  // would lack the dealt cards.
  DealMove move{dealer_, dealer_, deck_, dealerJoker, DealMove::HandCountForMode(Mode())};
  DealRounds(move.handCount);
  FinishDeal(move);
  return move;
}

// Takes the dealer and the deck order from the move and draws nothing at random. The dealer's
// joker is already out of move.deck, so it is only laid out here.
void RummyBoard::ApplyDealMove(const DealMove& move) {
  ResetHandState();
  dealer_ = move.dealer;
  deck_ = move.deck;
  if (Mode() == GameMode::DealerGambit && move.dealerJoker) {
    CardLibrary::PlayingCard joker = *move.dealerJoker;
    joker.SetCurrentState(CardLibrary::CardState::FaceUp);
    dealerJoker_.AppendCard(joker);
  }
  DealRounds(move.handCount);
  FinishDeal(move);
}

// Deals one card at a time, from the seat after the dealer round to the dealer: with two seats and
// 13 rounds, 26 cards leave the deck. A deck that runs out leaves hands short without failing.
void RummyBoard::DealRounds(int handCount) {
  for (int round = 0; round < handCount; ++round) {
    PlayerId seat = dealer_;
    for (int i = 0; i < PlayerCount(); ++i) {
      seat = NextSeat(seat);
      if (auto card = deck_.DealCard()) MutableHand(seat).AppendCard(*card);
    }
  }
}

void RummyBoard::FinishDeal(const DealMove& move) {
  for (int i = 0; i < PlayerCount(); ++i) SortUserHand(SeatAt(i));
  RefreshHandPoints();
  if (Mode() == GameMode::DealerGambit) {
    stage_ = GameStage::DealerSelect;
    currentPlayer_ = dealer_;
  } else {
    stage_ = GameStage::UpTurn;
    currentPlayer_ = PlayerId::None;
  }
  if (knownCards_) knownCards_->ApplyMove(move);
}

// Needs dealer_ to be set, because it deals from a copy of the deck just as DealRounds would and
// scores the hand of seat One. The order of seats must stay the same in both, or the hand scored
// is not the hand dealt.
void RummyBoard::ImproveDealMove(Engine::Random& random) {
  std::optional<CardCollection> best;
  int bestScore = 0;
  int rounds = DealMove::HandCountForMode(Mode());
  for (int attempt = 0; attempt < kImproveTries; ++attempt) {
    CardCollection stock = deck_;
    RummyHand hand;
    for (int round = 0; round < rounds; ++round) {
      PlayerId seat = dealer_;
      for (int i = 0; i < PlayerCount(); ++i) {
        seat = NextSeat(seat);
        auto card = stock.DealCard();
        if (card && seat == PlayerId::One) hand.AppendCard(*card);
      }
    }
    int score = EvaluateRummyHand(hand);
    // The first try always counts, even with a score below zero, so best is filled when it is
    // read. Later tries must score higher to replace it.
    if (!best || score > bestScore) {
      best = deck_;
      bestScore = score;
    }
    deck_.Shuffle(random);
  }
  deck_ = std::move(*best);
}

// Adds 5 for each possible meld and 10 for each joker, and takes off the value of cards in no
// meld: two melds, one joker and loose cards worth 12 give 10 + 10 - 12 = 8.
int RummyBoard::EvaluateRummyHand(const RummyHand& hand) const {
  auto melds = hand.ComputePossibleMelds(*this);
  int score = kMeldPoints * static_cast<int>(melds.size());
  for (const auto& card : hand) {
    if (card.IsJoker()) {
      score += kJokerPoints;
      continue;
    }
    bool used = std::any_of(melds.begin(), melds.end(),
                            [&](const RummyMeld& meld) { return meld.Cards().ContainsCard(card); });
    if (!used) score -= ValueForCard(card);
  }
  return score;
}

UpturnMove RummyBoard::DiscardUpturnCard() {
  UpturnMove move;
  if (auto card = deck_.DealCard()) {
    discardPile_.AppendCard(*card);
    move.card = *card;
  }
  currentPlayer_ = NextSeat(dealer_);
  stage_ = GameStage::Draw;
  // The counter learns of the upturned card too, so that it counts it as seen; then the save.
  if (knownCards_) knownCards_->ApplyMove(move);
  SaveGame();
  return move;
}

std::vector<DrawMove> RummyBoard::ComputePossibleDrawMoves() const {
  std::vector<DrawMove> draws;
  if (currentPlayer_ == PlayerId::None) return draws;
  if (const auto* top = deck_.GetLastCard()) {
    draws.push_back({currentPlayer_, DrawType::Deck, *top, {}, {}, false, std::nullopt, false});
  }
  const PlayingCard* pileTop = discardPile_.GetLastCard();
  for (const auto& card : Hand(currentPlayer_).ComputeDiscardMelds(discardPile_, *this)) {
    // Only the pile's top card is a plain Discard; drawing a deeper one puts the player in the
    // MeldDiscard stage.
    DrawType type = pileTop && card.Equals(*pileTop) ? DrawType::Discard : DrawType::MeldDiscard;
    draws.push_back({currentPlayer_, type, card, {}, {}, false, std::nullopt, false});
  }
  return draws;
}

const std::vector<DrawMove>& RummyBoard::GetPossibleDrawMoves() {
  drawMoves_ = ComputePossibleDrawMoves();
  return drawMoves_;
}

void RummyBoard::CheckForEndOfHand() {
  if (stage_ == GameStage::HandOver) return;
  bool over = std::any_of(playerHands_.begin(), playerHands_.end(),
                          [](const RummyHand& hand) { return hand.Empty(); });
  // meldCount_ starts from 0 at each draw, so with an empty deck the hand ends after a turn
  // without a meld. Otherwise it ends when the player now in turn has nothing to draw.
  if (!over && stage_ == GameStage::Draw) {
    over = (deck_.Empty() && meldCount_ == 0) || GetPossibleDrawMoves().empty();
  }
  if (over) {
    stage_ = GameStage::HandOver;
    currentPlayer_ = PlayerId::None;
  }
}

}  // namespace Tallowen
