/*
 * Sets up a board, copies it for look-ahead, converts it to and from its stored record, and
 * answers questions about seats, card values and the dealer's joker. Players, hands and both
 * points lists hold one entry a seat and are indexed by SeatIndex, while the score card holds one
 * a team in team modes. The configuration object is shared with copies and with whoever passed it
 * in, so a change to it shows in all of them.
 */
#include "rules/rummy_board.h"

#include <algorithm>

namespace Tallowen {
namespace {

constexpr int kOnlineWinScore = 250;

}  // namespace

RummyBoard::RummyBoard(std::shared_ptr<RummyConfiguration> config,
                       std::shared_ptr<BoardServices> services)
    : config_(std::move(config)), services_(std::move(services)) {
  // The tutorial's own difficulty replaces the configured one, and every holder of the shared
  // configuration sees the change.
  if (config_->type == GameType::Tutorial) {
    config_->difficulty = services_->Tutorial().difficulty;
    services_->StoreDifficulty(config_->difficulty);
  }
  SetUpSeats();
}

void RummyBoard::SetUpSeats() {
  int seats = config_->playerCount;
  playerHands_.assign(static_cast<size_t>(seats), RummyHand());
  scoreCard_ = ScoreCard(IsTeamMode() ? 2 : seats);
  knownCards_ = services_->NewCardCounter(seats);
  meldPoints_.assign(static_cast<size_t>(seats), 0);
  handPoints_.assign(static_cast<size_t>(seats), 0);
  players_.clear();
  bool online = config_->type == GameType::Online;
  // Speed comes first, so an online Speed game gets 0 and not the online score; other offline
  // games keep the score card's own default.
  if (config_->variant == GameMode::Speed) {
    scoreCard_.SetWinScore(0);
  } else if (online) {
    scoreCard_.SetWinScore(kOnlineWinScore);
  }
  if (config_->type == GameType::Tutorial && config_->variant == GameMode::Regular) {
    TutorialSettings tutorial = services_->Tutorial();
    scoreCard_.PlayerScores()[0] = tutorial.userScore;
    scoreCard_.PlayerScores()[1] = tutorial.opponentScore;
  }
  for (int i = 0; i < seats; ++i) {
    PlayerId seat = SeatAt(i);
    Player player{seat, PlayerType::User, "Me"};
    if (!online) {
      if (i > 0) player = {seat, PlayerType::Computer, "Computer"};
    } else if (i < 2) {
      if (seat != config_->playerId) player = {seat, PlayerType::Remote, "Opponent"};
    } else {
      // Online seats past the second are computer players: the device of player One runs them, and
      // the other device sees them as remote.
      bool host = config_->playerId == PlayerId::One;
      player = {seat, host ? PlayerType::Computer : PlayerType::Remote, "Computer"};
    }
    players_.push_back(player);
  }
  if (online) {
    // Only the first two seats can take the opponent's name; a remote seat after them stays
    // "Computer".
    for (int i = 0; i < std::min(seats, 2); ++i) {
      auto& player = players_[static_cast<size_t>(i)];
      if (player.type != PlayerType::Remote) continue;
      bool named = services_->IsOnlineGameActive() || services_->IsBotOpponent();
      player.name = named ? services_->OpponentName() : "Opponent";
    }
  }
}

// A field has to be listed here by hand, as one left out starts at its default: meldCount_ and
// jokerCount_ are 0 in a copy. The card counter comes from the source's services, because
// services_ is the last member to be set and is not ready yet.
RummyBoard::RummyBoard(const RummyBoard& source, CopyTag)
    : players_(source.players_),
      stage_(source.stage_),
      currentPlayer_(source.currentPlayer_),
      dealer_(source.dealer_),
      deck_(source.deck_),
      discardPile_(source.discardPile_),
      playerHands_(source.playerHands_),
      melds_(source.melds_),
      meldPoints_(source.meldPoints_),
      handPoints_(source.handPoints_),
      config_(source.config_),
      meldCard_(source.meldCard_),
      drawnCard_(source.drawnCard_),
      scoreCard_(source.scoreCard_),
      knownCards_(source.services_->NewCardCounter(source.PlayerCount())),
      jokerType_(source.jokerType_),
      hasJokerPowerup_(source.hasJokerPowerup_),
      dealerJoker_(source.dealerJoker_),
      sortOption_(source.sortOption_),
      services_(std::make_shared<NullBoardServices>()) {}

RummyBoard RummyBoard::SimulationCopy() const {
  return RummyBoard(*this, CopyTag{});
}

// The points are not worked out again, so HandPoints still tells of the source's hands until
// RefreshHandPoints runs on the copy.
RummyBoard RummyBoard::LookAheadCopy(PlayerId seat, const CardCollection& hand,
                                     const PlayingCard& discard) const {
  RummyBoard copy(*this, CopyTag{});
  copy.discardPile_.AppendCard(discard);
  copy.currentPlayer_ = seat;
  copy.MutableHand(seat) = RummyHand(hand);
  return copy;
}

// Filled by position, so the order must be that of BoardRecord's fields; swapping meldPoints_ and
// handPoints_ would still compile. The configuration goes in by value, so later changes to the
// shared object do not reach the record.
BoardRecord RummyBoard::ToRecord() const {
  return {players_,
          stage_,
          currentPlayer_,
          dealer_,
          deck_,
          discardPile_,
          playerHands_,
          melds_,
          meldPoints_,
          handPoints_,
          *config_,
          meldCard_,
          drawnCard_,
          drawMoves_,
          scoreCard_,
          meldCount_,
          jokerType_,
          drawMove_,
          hasJokerPowerup_,
          jokerCount_,
          dealerJoker_,
          canRecordExperience_,
          sortOption_};
}

RummyBoard RummyBoard::FromRecord(const BoardRecord& record,
                                  std::shared_ptr<RummyConfiguration> config,
                                  std::shared_ptr<BoardServices> services,
                                  std::unique_ptr<CardCounter> knownCards) {
  // Built with services that do nothing, so that restoring writes no setting.
  RummyBoard board(std::move(config), std::make_shared<NullBoardServices>());
  board.services_ = std::move(services);
  *board.config_ = record.config;
  // From here the record replaces what SetUpSeats made, including the length of the per-seat
  // lists.
  board.players_ = record.players;
  board.stage_ = record.stage;
  board.currentPlayer_ = record.currentPlayer;
  board.dealer_ = record.dealer;
  board.deck_ = record.deck;
  board.discardPile_ = record.discardPile;
  board.playerHands_ = record.playerHands;
  board.melds_ = record.melds;
  board.meldPoints_ = record.meldPoints;
  board.handPoints_ = record.handPoints;
  board.meldCard_ = record.meldCard;
  board.drawnCard_ = record.drawnCard;
  board.drawMoves_ = record.drawMoves;
  board.scoreCard_ = record.scoreCard;
  board.knownCards_ = std::move(knownCards);
  board.meldCount_ = record.meldCount;
  board.jokerType_ = record.jokerType;
  board.drawMove_ = record.drawMove;
  board.hasJokerPowerup_ = record.hasJokerPowerup;
  board.jokerCount_ = record.jokerCount;
  board.dealerJoker_ = record.dealerJoker;
  board.canRecordExperience_ = record.canRecordExperience;
  board.sortOption_ = record.sortOption;
  return board;
}

bool RummyBoard::IsTeamMode() const {
  return config_->variant == GameMode::Partnership || config_->variant == GameMode::Persian;
}

PlayerId RummyBoard::NextSeat(PlayerId seat) const {
  return SeatAt((SeatIndex(seat) + 1) % PlayerCount());
}

// In a team game seat indexes 0 to 3 get groups 1, 2, 1, 2, which matches the two scores
// SetUpSeats creates; otherwise index 2 is group 3.
int RummyBoard::OwnerGroup(PlayerId seat) const {
  int index = SeatIndex(seat);
  return IsTeamMode() ? index % 2 + 1 : index + 1;
}

PlayerType RummyBoard::CurrentPlayerType() const {
  int index = SeatIndex(currentPlayer_);
  if (index < 0 || index >= PlayerCount()) return PlayerType::None;
  return players_[static_cast<size_t>(index)].type;
}

const RummyMeld* RummyBoard::GetMeldForIdentifier(int id) const {
  for (const auto& meld : melds_) {
    // The pointer leads into melds_, so adding or removing a meld can leave it dangling.
    if (meld.UniqueId() == id) return &meld;
  }
  return nullptr;
}

int RummyBoard::ValueForCard(const PlayingCard& card) const {
  constexpr int kJokerValue = 15;
  constexpr int kPersianJokerValue = 20;
  constexpr int kAceValue = 15;
  constexpr int kFaceValue = 10;
  if (card.IsJoker()) {
    if (Mode() == GameMode::Persian) return kPersianJokerValue;
    if (Mode() == GameMode::DealerGambit) return 0;
    return kJokerValue;
  }
  // Tested before the rank rule, so an ace scores 15 whatever number its rank has.
  if (card.Rank() == CardLibrary::kAce) return kAceValue;
  return card.Rank() >= 10 ? kFaceValue : card.Rank();
}

int RummyBoard::ValueForMeldMove(const MeldMove& move) const {
  return ComputeDeadwoodForCards(move.meld.Cards());
}

// An empty collection gives 0; a joker, an ace and a 7 in a Regular game give 15 + 15 + 7 = 37.
int RummyBoard::ComputeDeadwoodForCards(const CardCollection& cards) const {
  int sum = 0;
  for (const auto& card : cards) sum += ValueForCard(card);
  return sum;
}

void RummyBoard::RefreshHandPoints() {
  for (size_t i = 0; i < playerHands_.size(); ++i) {
    handPoints_[i] = ComputeDeadwoodForCards(playerHands_[i]);
  }
}

void RummyBoard::SaveGame() {
  if (config_->type == GameType::Single || config_->type == GameType::Tutorial) {
    services_->SaveGame(*this);
  }
}

void RummyBoard::ResumeGame() {
  // Persian melds get their variant set again; in other modes cards in hand lose any wild mapping,
  // while melds on the table keep theirs.
  if (Mode() == GameMode::Persian) {
    for (auto& meld : melds_) meld.SetVariant(GameMode::Persian);
    return;
  }
  for (auto& hand : playerHands_) {
    for (auto& card : hand) card.RevertWildTransform();
  }
}

void RummyBoard::MoveCardToIndex(PlayerId seat, const PlayingCard& card, int index) {
  RummyHand& hand = MutableHand(seat);
  // Dropping a card where it already lies keeps the chosen sort order; a real move ends it.
  if (hand.IndexOfCard(card) == index) return;
  sortOption_ = SortOption::None;
  hand.MoveCardToIndex(card, index);
}

void RummyBoard::ToggleSortOption() {
  // After a manual move the option is None, and the toggle then starts at Suit.
  sortOption_ = sortOption_ == SortOption::Suit ? SortOption::Rank : SortOption::Suit;
  MutableHand(config_->playerId).SortHand(sortOption_);
  SaveGame();
}

void RummyBoard::SortUserHand(PlayerId seat) {
  if (players_[static_cast<size_t>(SeatIndex(seat))].type == PlayerType::User) {
    MutableHand(seat).SortHand(sortOption_);
  }
}

bool RummyBoard::CanAddJoker(PlayerId seat) const {
  const auto& hand = Hand(seat);
  int jokers = static_cast<int>(
      std::count_if(hand.begin(), hand.end(), [](const PlayingCard& c) { return c.IsJoker(); }));
  int allowed = Mode() == GameMode::Persian ? 3 : 1;
  return jokers <= allowed && !hasJokerPowerup_;
}

// With DiscardSplit the dealer's joker goes into splitting the pile, as in
// RandomPlayer::ChooseDraw, and cannot be melded.
bool RummyBoard::CanMeldDealerJoker() const {
  return Mode() == GameMode::DealerGambit && currentPlayer_ == dealer_ &&
         dealerJoker_.Count() == 1 && jokerType_ != JokerType::DiscardSplit;
}

// Unlike melding, blocking does not depend on the joker's power, only on the joker still being
// there.
bool RummyBoard::CanBlockDealerJoker() const {
  return Mode() == GameMode::DealerGambit && currentPlayer_ != dealer_ && dealerJoker_.Count() == 1;
}

}  // namespace Tallowen
