// Frame steps of Expert decisions with 25 cards and two jokers in hand and 20 cards on the pile:
// every step of the draw decision, then of each meld-stage decision of that turn. Prints the
// median and the longest step beside the target.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "ai/computer_player.h"
#include "ai/decisions.h"
#include "ai/known_cards.h"
#include "bench_summary.h"
#include "cards/deck.h"
#include "platform/base/random.h"
#include "rules/rummy_board.h"

namespace {

using namespace Tallowen;

// Compared with the longest single step, not with the median. Run also spells this limit out as
// text in the summary row, so the two have to change together.
constexpr double kTargetMilliseconds = 8;
constexpr int kPositions = 12;
// These cards come on top of the two jokers, which makes a hand of 27. The three deals take 25 +
// 20 + 5 = 50 cards from the rest of the deck, and deal dereferences each dealt card, so the
// counts must not exceed what the deck holds.
constexpr int kHandCards = 25;
constexpr int kPileCards = 20;
constexpr int kOpponentCards = 5;
constexpr int kKnownOpponentCards = 2;

// Steps of all positions and both kinds of decision are pooled in one list; the draw decisions get
// one sum for each position.
struct Timings {
  std::vector<double> steps;
  std::vector<double> drawDecisions;
};

// A Regular board in seat One's Draw stage: two jokers and 25 cards in hand, 20 on the pile, the
// opponent holding 5 (two of them known to the counter), the rest in the stock.
RummyBoard MakePosition(std::uint64_t seed) {
  // The seed drives the shuffle, so a position can be built again from its number.
  Engine::Random random(seed);
  auto config = std::make_shared<RummyConfiguration>(RummyConfiguration::Plain(GameMode::Regular));
  config->difficulty = Difficulty::Expert;
  // The empty board only supplies a filled-in record; fields not overwritten below keep its
  // values.
  RummyBoard empty(config, std::make_shared<NullBoardServices>());
  BoardRecord record = empty.ToRecord();
  CardCollection deck = CardLibrary::Deck::NewStandardJokerDeck(1, random);
  deck.Shuffle(random);
  CardCollection hand;
  CardCollection rest;
  // Jokers go straight to the hand, so none can turn up in the pile, the opponent's hand or the
  // stock.
  for (const auto& card : deck) (card.IsJoker() ? hand : rest).AppendCard(card);
  auto deal = [&](CardCollection& to, int count) {
    for (int i = 0; i < count; ++i) to.AppendCard(*rest.DealCard());
  };
  CardCollection pile;
  CardCollection opponent;
  deal(hand, kHandCards);
  deal(pile, kPileCards);
  deal(opponent, kOpponentCards);
  record.playerHands[0] = RummyHand(hand);
  record.playerHands[1] = RummyHand(opponent);
  record.discardPile = pile;
  record.deck = rest;
  record.stage = GameStage::Draw;
  record.currentPlayer = PlayerId::One;
  record.dealer = PlayerId::Two;
  auto known = std::make_unique<KnownCards>(2);
  // The cards left are both hands and the stock, that is, everything except the pile. The
  // opponent's first two cards are entered a second time below, as known cards of that seat.
  known->CardsLeft() = hand;
  known->CardsLeft().AppendCardsFromCollection(opponent);
  known->CardsLeft().AppendCardsFromCollection(rest);
  known->DiscardPile() = pile;
  for (int i = 0; i < kKnownOpponentCards; ++i) known->PlayerHands()[1].AppendCard(opponent[i]);
  RummyBoard board = RummyBoard::FromRecord(record, config, std::make_shared<NullBoardServices>(),
                                            std::move(known));
  board.RefreshHandPoints();
  return board;
}

// Runs a decision to its move and times each Step on its own, because one step is the work of one
// frame. A null `total` means the caller does not need the sum.
template <class Decision>
Move TimeSteps(Decision decision, Timings& timings, double* total) {
  double sum = 0;
  for (;;) {
    auto started = std::chrono::steady_clock::now();
    DecisionStep step = decision.Step();
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    timings.steps.push_back(ms);
    sum += ms;
    if (step.move) {
      if (total != nullptr) *total = sum;
      return std::move(*step.move);
    }
  }
}

// Every decision is built anew on the board as the previous move left it. The loop ends when the
// stage changes, a move is refused or a discard has been applied.
void PlayTurn(std::uint64_t seed, Timings& timings) {
  RummyBoard board = MakePosition(seed);
  ComputerPlayer player(board, static_cast<std::uint32_t>(seed));
  double drawTotal = 0;
  Move draw = TimeSteps(DrawDecision(player, board), timings, &drawTotal);
  timings.drawDecisions.push_back(drawTotal);
  if (!board.ApplyMove(draw)) return;
  while (board.Stage() == GameStage::Meld || board.Stage() == GameStage::MeldDiscard) {
    Move move = TimeSteps(MeldStageDecision(player, board), timings, nullptr);
    if (!board.ApplyMove(move) || std::holds_alternative<DiscardMove>(move)) break;
  }
}

// Sorts its own copy, so the caller's order stays. With an even count it takes the upper middle
// value: of 12 values, index 6, the seventh smallest.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

int Run() {
  Timings timings;
  for (int i = 0; i < kPositions; ++i) PlayTurn(static_cast<std::uint64_t>(i) + 1, timings);
  // The list cannot be empty here, since every turn times at least one draw step.
  double longest = *std::max_element(timings.steps.begin(), timings.steps.end());
  std::printf(
      "Expert frame step, 25 cards and two jokers in hand, 20 on the pile: median %.2f ms, "
      "longest %.2f ms (target at most %.0f ms)%s\n",
      Median(timings.steps), longest, kTargetMilliseconds,
      longest <= kTargetMilliseconds ? "" : " ABOVE TARGET");
  std::printf("Expert whole draw decision, same positions: median %.2f ms\n",
              Median(timings.drawDecisions));
  Bench::Summary("Computer opponent: longest Expert frame step, 25 cards and two jokers in hand",
                 "longest " + Bench::Number(longest, 2, "ms") + " (median " +
                     Bench::Number(Median(timings.steps), 2, "ms") + ")",
                 "at most 8 ms", longest <= kTargetMilliseconds);
  // A missed target shows in the printed line and the summary row but not in the exit code; only
  // an exception makes the program return 1.
  return 0;
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_ai failed: %s\n", failure.what());
    return 1;
  }
}
