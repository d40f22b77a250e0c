// The meld and lay-off decision: score every lay-off and candidate meld, let the weaker
// opponents miss some, pick the best, and decide what its jokers stand for.
#include <algorithm>

#include "ai/computer_player.h"

namespace Tallowen {
namespace {

bool IsAnyJoker(const PlayingCard& card) {
  return card.IsWildCard();
}

bool HoldsAll(const RummyMeld& meld, const RummyMeld& cards) {
  return std::all_of(cards.begin(), cards.end(),
                     [&](const PlayingCard& card) { return meld.ContainsCard(card); });
}

// Keeps the highest scores; the first candidate goes in whatever its score.
template <class T>
struct BestList {
  std::vector<T> entries;
  int best = 0;

  // Equal scores pile up and a higher one clears the list: 40, 70, 70, 20 leaves the two scored
  // 70. `best` counts only once there is an entry.
  void Fold(T entry, int score) {
    if (entries.empty() || score > best) {
      entries.clear();
      best = score;
    } else if (score < best) {
      return;
    }
    entries.push_back(std::move(entry));
  }
};

}  // namespace

std::optional<MeldMove> ComputerPlayer::ComputeMeldMove(const RummyBoard& forBoard) {
  UpdateDifficulty();
  PlayerId seat = forBoard.CurrentPlayer();
  const RummyHand& hand = forBoard.Hand(seat);
  std::vector<MeldMove> layoffs = hand.ComputePossibleLayoffs(forBoard);
  std::vector<RummyMeld> melds = hand.ComputePossibleMelds(forBoard);
  bool mustMeld = forBoard.MeldCard().has_value();
  BestList<MeldMove> best;
  auto consider = [&](const MeldMove& move, bool layoff) {
    int score = ScoreMeldMove(move, layoffs, melds, forBoard);
    if (score <= 0 && !board_.MeldCard()) return;
    // With a meld card set, the miss checks are skipped so that chance cannot drop a required
    // meld. Otherwise a miss comes back as 0 and drops the candidate.
    if (!mustMeld) {
      if (difficulty_ == Difficulty::Easy) {
        score = CheckEasyMeldMiss(forBoard, move, score);
      } else if (difficulty_ == Difficulty::Medium && !layoff) {
        score = CheckMediumMeldMiss(forBoard, move, score);
      }
      if (score == 0) return;
    }
    best.Fold(move, score);
  };
  for (const auto& layoff : layoffs) consider(layoff, true);
  for (const auto& meld : melds) consider(MeldMove{seat, meld, -1}, false);
  if (best.entries.empty()) return std::nullopt;
  // Ties are settled by chance; the empty test above keeps the modulus from being zero.
  MeldMove chosen = best.entries[static_cast<size_t>(random_.Next()) % best.entries.size()];
  GameMode mode = board_.Mode();
  bool ownMeldsOnly = mode == GameMode::Persian ||
                      (mode == GameMode::DealerGambit && board_.GetJokerType() != JokerType::Wild);
  if (!chosen.meld.UnmappedJokers().Empty() && !ownMeldsOnly) {
    ComputerJokerMapping(chosen, forBoard);
  }
  return chosen;
}

// The order of the tests matters: in the MeldDiscard stage a move without the meld card gets -1000
// even if it would empty the hand. Going out then gets 1500 without further weighing.
int ComputerPlayer::ScoreMeldMove(const MeldMove& move, const std::vector<MeldMove>& layoffs,
                                  const std::vector<RummyMeld>& melds, const RummyBoard& forBoard) {
  constexpr int kWithoutMeldCard = -1000;
  constexpr int kGoesOut = 1500;
  const std::optional<PlayingCard>& meldCard = forBoard.MeldCard();
  if (forBoard.Stage() == GameStage::MeldDiscard &&
      !(meldCard && move.meld.Cards().ContainsCard(*meldCard))) {
    return kWithoutMeldCard;
  }
  if (move.meld.Count() == forBoard.Hand(forBoard.CurrentPlayer()).Count()) return kGoesOut;
  if (move.meld.Type() == MeldType::Layoff) return ScoreLayoff(move, melds, forBoard);
  return ScoreMeld(move, layoffs, forBoard);
}

// The result is extra + weight * base. Bonuses in `extra` count as they stand, while a verdict
// such as -200 replaces the move's value in `base` and is weighted.
int ComputerPlayer::ScoreMeld(const MeldMove& move, const std::vector<MeldMove>& layoffs,
                              const RummyBoard& forBoard) {
  const RummyMeld& meld = move.meld;
  int n = OpponentHandSize(forBoard);
  int base = forBoard.ValueForMeldMove(move);
  const std::optional<PlayingCard>& drawn = board_.DrawnCard();
  int extra = drawn && meld.Cards().ContainsCard(*drawn) ? 50 : 0;
  if (forBoard.Mode() == GameMode::DealerGambit && forBoard.GetJokerType() == JokerType::Double &&
      std::any_of(meld.begin(), meld.end(), [](const PlayingCard& c) { return c.IsJoker(); })) {
    extra += 15;
  }
  // The same cards can go down as a lay-off, so the meld gives way; ScoreLayoff sets 250 for a
  // lay-off of exactly the same cards.
  if (std::any_of(layoffs.begin(), layoffs.end(),
                  [&](const MeldMove& layoff) { return HoldsAll(layoff.meld, meld); })) {
    base = -250;
  }
  switch (meld.Type()) {
    case MeldType::Unknown:
    case MeldType::Rank: {
      // Counted only for Expert with n above 4. At n = 6 three cards with one joker get -7 and no
      // size bonus, with two jokers -14 and a base of -200; at n = 4 both get +20.
      int jokers = 0;
      if (difficulty_ == Difficulty::Expert && n > 4) {
        jokers = static_cast<int>(std::count_if(meld.begin(), meld.end(), IsAnyJoker));
      }
      extra -= 7 * jokers;
      int sizeBonus = meld.Count() == 4 ? 70 : 20;
      if (difficulty_ == Difficulty::Hard) {
        extra += sizeBonus;
      } else if (difficulty_ == Difficulty::Expert) {
        if (jokers > 1) {
          base = -200;
        } else if (jokers == 0) {
          extra += sizeBonus;
        }
      }
      // Added to the size bonus: for Hard, four cards make 70 + 300 = 370, and three make 20 - 30
      // = -10 while each hand holds over four cards and the deck at least 16.
      if (forBoard.Mode() == GameMode::Persian && IsHardOrExpert()) {
        if (meld.Count() == 3) {
          const auto& hands = forBoard.PlayerHands();
          bool early = std::all_of(hands.begin(), hands.end(),
                                   [](const RummyHand& h) { return h.Count() > 4; }) &&
                       forBoard.Deck().Count() >= 16;
          if (early) extra -= 30;
        } else if (meld.Count() == 4) {
          extra += 300;
        }
      }
      break;
    }
    case MeldType::Series: {
      // The first and last cards are read as the ends of the run, so the meld must be non-empty
      // and in rank order.
      int low = meld[0].Rank();
      int high = meld[meld.Count() - 1].Rank();
      int jokers = 0;
      for (const auto& card : meld) {
        if (!IsAnyJoker(card)) continue;
        ++jokers;
        // A joker at either end replaces the base, and the break leaves only the card loop, so the
        // length bonus still applies. Four cards with one joker inside give -5 + 20 = 15.
        if (IsHardOrExpert() && (card.Rank() == low || card.Rank() == high)) {
          base = -200;
          break;
        }
        extra -= 5;
      }
      extra += 5 * meld.Count();
      if (jokers == 2 && difficulty_ != Difficulty::Easy) extra -= 40;
      // Held cards of the suit that nearly reach the run add to its worth: for a run of 5 to 7, a
      // 3 or 9 adds 15 and a 2 or 10 adds 12.
      if (base + extra > 0 && IsHardOrExpert()) {
        for (const auto& card : forBoard.Hand(forBoard.CurrentPlayer())) {
          if (card.Suit() != meld.SeriesSuit() || meld.ContainsCard(card)) continue;
          int k = card.Rank();
          if (k + 2 == low || k == high + 2) {
            extra += 15;
          } else if (k == high + 3 || k + 3 == low) {
            extra += 12;
          }
        }
      }
      break;
    }
    default:
      break;
  }
  return extra + Weight(forBoard) * base;
}

int ComputerPlayer::ScoreLayoff(const MeldMove& move, const std::vector<RummyMeld>& melds,
                                const RummyBoard& forBoard) {
  const RummyMeld& holder = move.meld;
  int n = OpponentHandSize(forBoard);
  int base = forBoard.ValueForMeldMove(move);
  const std::optional<PlayingCard>& drawn = board_.DrawnCard();
  int extra = drawn && holder.Cards().ContainsCard(*drawn) ? 50 : 0;
  // A card wanted by three candidate melds costs 15. A candidate of exactly the same cards sets
  // the base to 250, which the joker rules below may still replace.
  for (const auto& candidate : melds) {
    int shared = static_cast<int>(std::count_if(holder.begin(), holder.end(), [&](const auto& c) {
      return candidate.Cards().ContainsCard(c);
    }));
    extra -= 5 * shared;
    if (shared == holder.Count() && candidate.Count() == holder.Count()) base = 250;
  }
  const RummyMeld* target = forBoard.GetMeldForIdentifier(move.layoffId);
  if (target != nullptr) {
    switch (target->Type()) {
      case MeldType::Rank:
        for (const auto& card : holder) {
          // Expert earns nothing for a joker here, and from n = 3 up the base falls to -100; the
          // other difficulties get the usual 20.
          if (!IsAnyJoker(card) || difficulty_ != Difficulty::Expert) {
            extra += 20;
          } else if (n >= 3) {
            base = -100;
          }
        }
        break;
      case MeldType::Jokers:
        extra += 500;
        break;
      case MeldType::Series: {
        int jokers = static_cast<int>(std::count_if(holder.begin(), holder.end(), IsAnyJoker));
        extra -= 10 * jokers;
        if (jokers == holder.Count() && n > 3 && difficulty_ != Difficulty::Easy) base = -100;
        break;
      }
      default:
        break;
    }
  }
  return extra + Weight(forBoard) * base;
}

// With baseChance_ at 10 and seven cards in hand the first limit is 10 + 21 = 31. With three melds
// on the table the second, for lay-offs, is 15 + 12 = 27.
int ComputerPlayer::CheckEasyMeldMiss(const RummyBoard& forBoard, const MeldMove& move, int score) {
  int handSize = forBoard.Hand(forBoard.CurrentPlayer()).Count();
  bool missed = R() < baseChance_ + 3 * handSize;
  if (move.meld.Type() == MeldType::Layoff) {
    int tableMelds = static_cast<int>(forBoard.Melds().size());
    // Both draws are always made.
    bool second = R() < 5 * tableMelds + 12;
    missed = missed || second;
  }
  return missed ? 0 : score;
}

int ComputerPlayer::CheckMediumMeldMiss(const RummyBoard& forBoard, const MeldMove&, int score) {
  int handSize = forBoard.Hand(forBoard.CurrentPlayer()).Count();
  return R() < 2 * handSize ? 0 : score;
}

void ComputerPlayer::ComputerJokerMapping(MeldMove& move, const RummyBoard& forBoard) {
  RummyMeld& meld = move.meld;
  auto choose = [&](const RummyMeld& in, const PlayingCard& joker) -> std::optional<PlayingCard> {
    auto values = in.GetPossibleMappings(joker);
    if (values.empty()) return std::nullopt;
    return values[static_cast<size_t>(random_.Next()) % values.size()];
  };
  if (meld.Type() == MeldType::Layoff) {
    const RummyMeld* target = forBoard.GetMeldForIdentifier(move.layoffId);
    if (target == nullptr) return;
    // The places open to a joker depend on the whole meld, so they are worked out on a copy of the
    // target and the board's meld stays unchanged.
    RummyMeld test = *target;
    for (const auto& card : meld) test.AppendCard(card);
    // Each of the holder's jokers is mapped once at most.
    CardCollection jokers = meld.UnmappedJokers();
    for (const auto& joker : jokers) {
      if (test.UnmappedJokers().Empty()) break;
      auto value = choose(test, joker);
      if (!value) continue;
      // The choice goes into both the move and the copy, so the next joker is placed with this one
      // already settled.
      meld.ApplyWildTransform(joker.UniqueId(), value->Rank(), value->Suit());
      test.ApplyWildTransform(joker.UniqueId(), value->Rank(), value->Suit());
    }
    return;
  }
  while (!meld.UnmappedJokers().Empty()) {
    PlayingCard joker = meld.UnmappedJokers()[0];
    auto value = choose(meld, joker);
    // A joker with no place stays unmapped.
    if (!value) return;
    meld.ApplyWildTransform(joker.UniqueId(), value->Rank(), value->Suit());
    // If the transform did not take, the same joker would come up first again and the loop would
    // never end.
    if (meld.UnmappedJokers().ContainsCard(joker)) return;
  }
}

}  // namespace Tallowen
