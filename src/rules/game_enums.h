/*
 * Defines the vocabulary that the rules, the moves and the services share, with each enumeration
 * described to Boost so that its members can be listed at compile time. `Enums` builds on those
 * descriptions to turn names and numbers into values and back. Numbers and member names both leave
 * the program, so renumbering or renaming a member changes how existing data reads. A few small
 * conversions at namespace scope rely on the numbers themselves: seats double as array indexes,
 * and modes map straight onto unlocks.
 */
#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <string_view>

// The game's enumerations. Values are stored as their numbers and written inside texts (online
// messages, statistic names, analytics) as their member names, spelled exactly as here.
namespace Tallowen {

enum class GameType : std::int32_t {
  None = -1,
  Single = 0,
  Tutorial = 1,
  Online = 2,
  Friendly = 3
};
// The macro's list must be kept in step with the enumeration. A member left out still compiles,
// but `Enums` would give it an empty name and could not find it by name or number.
BOOST_DESCRIBE_ENUM(GameType, None, Single, Tutorial, Online, Friendly)

enum class GameMode : std::int32_t {
  Regular = 0,
  ThreePlayers = 1,
  Partnership = 2,
  Persian = 3,
  DealerGambit = 4,
  Speed = 5
};
BOOST_DESCRIBE_ENUM(GameMode, Regular, ThreePlayers, Partnership, Persian, DealerGambit, Speed)

enum class Difficulty : std::int32_t { Easy = 0, Medium = 1, Hard = 2, Expert = 3 };
// The experience formulas multiply by the number of the difficulty, so renumbering a level would
// also change what a finished game pays.
BOOST_DESCRIBE_ENUM(Difficulty, Easy, Medium, Hard, Expert)

// A seat, and its index in every per-seat array; One and Two also index the two teams.
enum class PlayerId : std::int32_t { None = -1, One = 0, Two = 1, Three = 2, Four = 3 };
BOOST_DESCRIBE_ENUM(PlayerId, None, One, Two, Three, Four)

enum class PlayerType : std::int32_t { None = -1, User = 0, Computer = 1, Remote = 2 };
BOOST_DESCRIBE_ENUM(PlayerType, None, User, Computer, Remote)

enum class GameStage : std::int32_t {
  Deal = 0,
  UpTurn = 1,
  Draw = 2,
  // `CheckMove` accepts melds and powerups in this stage as well as in Meld, but a discard or a
  // joker block only in Meld.
  MeldDiscard = 3,
  Meld = 4,
  HandOver = 5,
  GameOver = 6,
  // The one stage in which `CheckMove` accepts a DealerJokerMove. Its number follows GameOver, so
  // the numbers do not give the order of play and should not be compared as if they did.
  DealerSelect = 7
};
BOOST_DESCRIBE_ENUM(GameStage, Deal, UpTurn, Draw, MeldDiscard, Meld, HandOver, GameOver,
                    DealerSelect)

enum class GameSpeed : std::int32_t { Normal = 0, Fast = 1, Zippy = 2 };
BOOST_DESCRIBE_ENUM(GameSpeed, Normal, Fast, Zippy)

enum class MoveType : std::int32_t {
  Deal = 0,
  Upturn = 1,
  Draw = 2,
  Meld = 3,
  Discard = 4,
  // No alternative of the `Move` variant has this type. From here on the numbers therefore run one
  // ahead of the variant's index: Powerup is 6, while PowerupMove has index 5.
  HandScore = 5,
  Powerup = 6,
  DealerJoker = 7,
  JokerBlock = 8
};
BOOST_DESCRIBE_ENUM(MoveType, Deal, Upturn, Draw, Meld, Discard, HandScore, Powerup, DealerJoker,
                    JokerBlock)

enum class DrawType : std::int32_t { Deck = 0, Discard = 1, MeldDiscard = 2 };
BOOST_DESCRIBE_ENUM(DrawType, Deck, Discard, MeldDiscard)

enum class MeldType : std::int32_t { Unknown = 0, Rank = 1, Series = 2, Layoff = 3, Jokers = 4 };
BOOST_DESCRIBE_ENUM(MeldType, Unknown, Rank, Series, Layoff, Jokers)

enum class StatisticType : std::int32_t {
  GameCount = 0,
  Victory = 1,
  Loss = 2,
  HandsCount = 3,
  HandsWon = 4,
  BestHand = 5,
  HighScore = 6,
  Experience = 7
};
BOOST_DESCRIBE_ENUM(StatisticType, GameCount, Victory, Loss, HandsCount, HandsWon, BestHand,
                    HighScore, Experience)

enum class InstructionsType : std::int32_t {
  Overview = 0,
  GamePlay = 1,
  Scoring = 2,
  Credits = 3,
  GameTypes = 4,
  Online = 5
};
BOOST_DESCRIBE_ENUM(InstructionsType, Overview, GamePlay, Scoring, Credits, GameTypes, Online)

enum class PowerupType : std::int32_t { None = 0, Joker = 1 };
BOOST_DESCRIBE_ENUM(PowerupType, None, Joker)

enum class JokerType : std::int32_t { Wild = 0, Double = 1, DiscardSplit = 2 };
BOOST_DESCRIBE_ENUM(JokerType, Wild, Double, DiscardSplit)

enum class UnlockType : std::int32_t {
  None = -1,
  Expert = 0,
  ThreePlayers = 1,
  Partnership = 2,
  Persian = 3,
  DealerGambit = 4,
  Speed = 5,
  // The numbers from here on belong to no mode, so `UnlockOf` returns none of the joker packs for
  // a named mode.
  JokerPack1 = 6,
  JokerPack2 = 7,
  JokerPack3 = 8
};
BOOST_DESCRIBE_ENUM(UnlockType, None, Expert, ThreePlayers, Partnership, Persian, DealerGambit,
                    Speed, JokerPack1, JokerPack2, JokerPack3)

// The unlock of a mode has the mode's number; Regular's stands for the Expert difficulty.
constexpr UnlockType UnlockOf(GameMode mode) {
  // The cast works only while both enumerations keep the same numbers: Persian is 3 in each. A
  // further mode numbered 6 would come out as JokerPack1 unless the unlocks were renumbered too.
  return static_cast<UnlockType>(static_cast<std::int32_t>(mode));
}

enum class Theme : std::int32_t {
  None = -1,
  Default = 0,
  Halloween = 1,
  Fall = 2,
  Christmas = 3,
  Winter = 4,
  Summer = 5,
  Spring = 6
};
BOOST_DESCRIBE_ENUM(Theme, None, Default, Halloween, Fall, Christmas, Winter, Summer, Spring)

enum class ChallengeType : std::int32_t {
  PlayGames = 0,
  WinGames = 1,
  WinHands = 2,
  GameScore = 3,
  HandScore = 4,
  MeldSuit = 5,
  MeldRank = 6,
  MeldSeries = 7
};
BOOST_DESCRIBE_ENUM(ChallengeType, PlayGames, WinGames, WinHands, GameScore, HandScore, MeldSuit,
                    MeldRank, MeldSeries)

enum class ChallengeState : std::int32_t {
  None = 0,
  Active = 1,
  Completed = 2,
  Expired = 3,
  Loading = 4
};
BOOST_DESCRIBE_ENUM(ChallengeState, None, Active, Completed, Expired, Loading)

enum class MenuCardType : std::int32_t {
  GameMode = 0,
  SpecialOffer = 1,
  Locked = 2,
  Promo = 3,
  Dual = 4,
  Difficulty = 5,
  Coins = 6,
  Video = 7,
  Themes = 8,
  Jokers = 9,
  SlotMachine = 10,
  OnlineBet = 11,
  Chips = 12,
  Join = 13,
  LastMatch = 14
};
BOOST_DESCRIBE_ENUM(MenuCardType, GameMode, SpecialOffer, Locked, Promo, Dual, Difficulty, Coins,
                    Video, Themes, Jokers, SlotMachine, OnlineBet, Chips, Join, LastMatch)

enum class OutcomeType : std::int32_t { None = 0, Continue = 1, Win = 2, Lose = 3, Draw = 4 };
BOOST_DESCRIBE_ENUM(OutcomeType, None, Continue, Win, Lose, Draw)

// None is 2 here, unlike the other None members.
enum class SortOption : std::int32_t { Suit = 0, Rank = 1, None = 2 };
// Because Suit is 0, a value-initialized SortOption sorts by suit and does not mean None.
BOOST_DESCRIBE_ENUM(SortOption, Suit, Rank, None)

// The board's notices, posted with the board as sender.
inline constexpr std::string_view kGameStartNotification = "RummyBoard.GameStarted";
inline constexpr std::string_view kHandNotification = "RummyBoard.HandOver";
inline constexpr std::string_view kGameNotification = "RummyBoard.GameCompleted";
inline constexpr std::string_view kMeldNotification = "RummyBoard.MeldMade";

// PlayerId::None gives -1, so a seat that may be None has to be checked before the result indexes
// an array.
constexpr int SeatIndex(PlayerId seat) {
  return static_cast<int>(seat);
}
// The inverse of `SeatIndex`, without a range check: -1 gives None, while 4 gives a value that no
// member names.
constexpr PlayerId SeatAt(int index) {
  return static_cast<PlayerId>(index);
}

}  // namespace Tallowen
