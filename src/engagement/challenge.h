#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cards/card_enums.h"
#include "core/typed_json.h"
#include "rules/game_enums.h"
#include "rules/moves.h"
#include "rules/rummy_board.h"
#include "rules/score_card.h"

namespace Tallowen {

// The part of a challenge's view that shows the record: its task and progress, the wait before
// it starts, or its completion.
enum class ChallengePanel { Progress, Wait, Completed };

// One daily challenge: a task drawn from the challenge table, its state and the end of its wait
// or of its day. Reading `State` applies the clock: a wait that is over starts the challenge, a
// day that is over expires it. Only an Active challenge counts events; each rule that "checks"
// completes it once its count reaches the target.
class Challenge {
 public:
  using Clock = std::chrono::system_clock;
  using Parameters = std::map<std::string, std::string, std::less<>>;
  static constexpr std::chrono::hours kDay{24};
  static constexpr std::chrono::hours kWait{22};

  Challenge() = default;
  Challenge(const Challenge&) = default;
  Challenge& operator=(const Challenge&) = default;
  virtual ~Challenge() = default;

  // The record of a table row or a saved text of that kind; nothing, logged, when it cannot be
  // read or names no kind.
  static std::unique_ptr<Challenge> FromRow(const TypedJson::Json& row);
  static std::unique_ptr<Challenge> FromSaved(std::string_view text);
  // The saved text: the record with its kind's type name, without the table's parameters.
  std::string ToSaved() const;

  const std::string& Name() const { return name; }
  const std::string& Description() const { return description; }
  ChallengeType Type() const { return type; }
  ChallengeState State(Clock::time_point now);
  // The state as it was last applied, without reading the clock.
  ChallengeState StoredState() const { return state; }
  // "hh:mm:ss" until the end time; "00:00:00" once it has come.
  std::string TimeLeftForChallengeProgress(Clock::time_point now) const;
  // The panel for the state at `now`.
  ChallengePanel PanelAt(Clock::time_point now);
  // A view that shows this record, its wait when `showsWait`, must show the active challenge
  // again: this one ran out (claimed, skipped or its day ended), or the wait shown has ended.
  bool ViewOutdated(Clock::time_point now, bool showsWait);

  virtual int Progress() const { return 0; }
  virtual std::string ProgressText() const { return "0"; }
  virtual std::string ProgressTypeText() const { return {}; }
  virtual void RecordGameEvent(const RummyBoard& /*board*/) {}
  virtual void RecordGameStartEvent(const RummyBoard& /*board*/) {}
  virtual void RecordHandEvent(const RummyBoard& /*board*/, const HandScore& /*hand*/) {}
  virtual void RecordMeldEvent(const MeldMove& /*move*/) {}

  // A day from now, Active.
  void StartChallenge(Clock::time_point now);
  // The wait before the challenge, Loading.
  void StartLoadingTimer(Clock::time_point now);
  void Expire() { state = ChallengeState::Expired; }

  // The packed local date-time of an instant, as the saved record holds it.
  static std::int64_t PackTime(Clock::time_point time);
  Clock::time_point EndTime() const;
  void SetEndTime(Clock::time_point end);

 protected:
  // The fields of the kind, after the base's.
  virtual void WriteFields(TypedJson::Json& /*json*/) const {}
  virtual void ReadFields(const TypedJson::Json& /*json*/) {}
  virtual std::string_view TypeName() const { return "Challenge"; }
  // Builds the kind's own fields from the table's parameters; throws when one is not readable.
  virtual void Configure(const Parameters& /*parameters*/) {}

  std::string name;
  std::string description;
  ChallengeType type = ChallengeType::PlayGames;
  ChallengeState state = ChallengeState::None;
  // The packed local date-time of the end of the wait or of the day.
  std::int64_t challengeEndTime = 0;

 private:
  static std::unique_ptr<Challenge> OfType(std::int64_t type);
};

// The four kinds share a count towards a target.
class CountedChallenge : public Challenge {
 public:
  int Progress() const override;
  std::string ProgressText() const override;
  int Count() const { return count; }
  int Target() const { return target; }

 protected:
  void WriteFields(TypedJson::Json& json) const override;
  void ReadFields(const TypedJson::Json& json) override;
  void Configure(const Parameters& parameters) override;
  // Completes an Active challenge whose count has reached its target.
  void Check();

  std::int32_t count = 0;
  std::int32_t target = 0;
};

// Games played or won, forfeits not counted.
class GameChallenge final : public CountedChallenge {
 public:
  std::string ProgressTypeText() const override;
  void RecordGameEvent(const RummyBoard& board) override;

 protected:
  std::string_view TypeName() const override { return "GameChallenge"; }
};

// Hands won: the local side's hand score beats every other side's.
class HandChallenge final : public CountedChallenge {
 public:
  std::string ProgressTypeText() const override { return "Hands"; }
  void RecordHandEvent(const RummyBoard& board, const HandScore& hand) override;

 protected:
  std::string_view TypeName() const override { return "HandChallenge"; }
};

// A score reached in one hand, or a game's final total.
class ScoreChallenge final : public CountedChallenge {
 public:
  std::string ProgressTypeText() const override { return "Points"; }
  void RecordGameEvent(const RummyBoard& board) override;
  void RecordGameStartEvent(const RummyBoard& board) override;
  void RecordHandEvent(const RummyBoard& board, const HandScore& hand) override;

 protected:
  std::string_view TypeName() const override { return "ScoreChallenge"; }
};

// Cards of a suit or a rank melded, or melds of a least length.
class MeldChallenge final : public CountedChallenge {
 public:
  std::string ProgressTypeText() const override { return "Melds"; }
  void RecordMeldEvent(const MeldMove& move) override;

 protected:
  std::string_view TypeName() const override { return "MeldChallenge"; }
  void WriteFields(TypedJson::Json& json) const override;
  void ReadFields(const TypedJson::Json& json) override;
  void Configure(const Parameters& parameters) override;

 private:
  CardLibrary::PlayingCardSuit suit = CardLibrary::PlayingCardSuit::None;
  std::int32_t rank = 0;
  std::int32_t length = 0;
};

// The side of the local seat in a board's records: its seat, or its team in the team modes.
int LocalEntry(const RummyBoard& board);

}  // namespace Tallowen
